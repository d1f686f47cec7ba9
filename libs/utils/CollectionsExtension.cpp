/*
 * Owns the shared shuffle generator, returned by reference so successive draws advance one state.
 */
#include "libs/utils/CollectionsExtension.h"

namespace TavrikLib::Utils
{

platform::core::Random& CollectionsExtension::ShuffleRandom()
{
	static platform::core::Random random = platform::core::Random::FromEntropy();
	return random;
}

} // namespace TavrikLib::Utils
