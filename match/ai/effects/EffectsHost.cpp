/*
 * Keeps lists of effects by name and finds a reusable one by its inactive object. Nothing is
 * marked as taken, so a caller must activate the result before asking again.
 */
#include "match/ai/effects/EffectsHost.h"

#include "match/ai/effects/VisualEffect.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace Zarnok
{

VisualEffect* EffectsHost::FirstFree(const std::string& name) const
{
	const auto found = pools.find(name);
	if (found == pools.end())
	{
		return nullptr;
	}
	const auto free =
		std::ranges::find_if(found->second, [](const VisualEffect* effect) { return !effect->Object().ActiveSelf(); });
	return free == found->second.end() ? nullptr : *free;
}

void EffectsHost::Register(const std::string& name, VisualEffect& effect)
{
	pools[name].push_back(&effect);
}

void EffectsHost::Unregister(const std::string& name, const VisualEffect& effect)
{
	const auto found = pools.find(name);
	if (found != pools.end())
	{
		// The pools hold raw pointers, so an effect has to be removed before it is destroyed.
		std::erase(found->second, &effect);
	}
}

size_t EffectsHost::CountOf(const std::string& name) const
{
	const auto found = pools.find(name);
	return found == pools.end() ? 0 : found->second.size();
}

} // namespace Zarnok
