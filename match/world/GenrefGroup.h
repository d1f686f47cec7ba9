#pragma once

#include "match/world/Genref.h"
#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2Int.h"

#include <functional>
#include <string>
#include <vector>

namespace Zarnok
{

/// Placements of one kind, of which a seeded draw keeps a few at load and switches the rest off. Every client
/// draws from the shared generator seeded with the room seed, in the same group order, so all keep the same
/// placements without messages. Main thread only.
class GenrefGroup final : public platform::core::Component
{
public:
	/// Name of the placement kind the group holds; map data only.
	std::string typeName;
	/// Inclusive draw count range: x the minimum, y the maximum.
	platform::math::Vector2Int range{1, 2};
	/// The group's placements, in map order.
	std::vector<platform::core::Handle<Genref>> genrefs;

	int RangeMin() const { return range.x; }
	int RangeMax() const { return range.y; }

	/// Draws the count in [RangeMin, RangeMax] (also for an empty group), then picks min(count, placements)
	/// placements one by one by weight among those not yet picked, calling process on each before the next pick
	/// (so its own draws fall between the picks), and switches off the objects of the placements left, in map
	/// order. A placement that is missing or not a T fails an assertion before any draw.
	template <class T>
	void Generate(const std::function<void(T&)>& process)
	{
		for (const platform::core::Handle<Genref>& genref : genrefs)
		{
			platform::core::Assert(dynamic_cast<T*>(genref.Get()) != nullptr,
			                       "GenrefGroup '" + typeName + "': a placement is missing or of another kind");
		}
		GenerateAll([&process](Genref& genref) { process(static_cast<T&>(genref)); });
	}

private:
	void GenerateAll(const std::function<void(Genref&)>& process);
};

} // namespace Zarnok
