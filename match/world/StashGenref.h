#pragma once

#include "match/world/Genref.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{

/// A place where a stash may appear: the container definition it is rolled from and the look it is shown with.
class StashGenref final : public Genref
{
public:
	/// The LootableDef of the stash.
	std::string lootableDefId;
	/// The stash's visuals; moved under the container when it is made.
	platform::core::Handle<platform::core::SceneObject> visuals;
};

} // namespace Zarnok
