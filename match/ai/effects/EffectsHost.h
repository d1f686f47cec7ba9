#pragma once

#include "platform/core/Component.h"

#include <map>
#include <string>
#include <vector>

namespace Zarnok
{

class VisualEffect;

/// The pools of one scene: the instances of each effect name in creation order, all under this object unless an
/// effect attached itself elsewhere. Main thread only.
class EffectsHost final : public platform::core::Component
{
public:
	/// The first instance of name whose object is inactive; nullptr when none.
	VisualEffect* FirstFree(const std::string& name) const;
	/// Appends effect to the pool of name.
	void Register(const std::string& name, VisualEffect& effect);
	/// Removes effect from the pool of name; an unlisted effect changes nothing.
	void Unregister(const std::string& name, const VisualEffect& effect);
	/// Instances of name, free or not.
	size_t CountOf(const std::string& name) const;

private:
	std::map<std::string, std::vector<VisualEffect*>> pools;
};

} // namespace Zarnok
