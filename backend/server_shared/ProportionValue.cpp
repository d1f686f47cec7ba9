/*
 * Keeps one lazily created 64-bit generator and narrows its 53-bit draws to float32 for the
 * weighted choices.
 */
#include "backend/server_shared/ProportionValue.h"

namespace TavrikLib::ServerShared
{

std::mt19937_64& ProportionValues::Random()
{
	static std::mt19937_64 generator{std::random_device{}()};
	return generator;
}

float ProportionValues::NextRandom()
{
	return static_cast<float>(std::generate_canonical<double, 53>(Random()));
}

} // namespace TavrikLib::ServerShared
