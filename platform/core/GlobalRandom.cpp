/*
 * Passes draws and reseeds to one shared generator, so an extra draw by one caller shifts the
 * results of the others.
 */
#include "platform/core/GlobalRandom.h"

namespace platform::core
{

void GlobalRandom::InitState(int seed)
{
	Instance().InitState(seed);
}

float GlobalRandom::Value()
{
	return Instance().Value();
}

float GlobalRandom::Range(float min, float max)
{
	return Instance().Range(min, max);
}

int GlobalRandom::Range(int min, int max)
{
	return Instance().Range(min, max);
}

math::Vector2 GlobalRandom::InsideUnitCircle()
{
	return Instance().InsideUnitCircle();
}

Random& GlobalRandom::Instance()
{
	// Built on first use, so InitState replaces a state already seeded from entropy.
	static Random shared = Random::FromEntropy();
	return shared;
}

} // namespace platform::core
