#pragma once

#include "match/ai/behaviour/UnitTask.h"

namespace Zarnok
{

/// Which node ScanNodeForLoot scans (its targetOption parameter).
enum class ScanNodeForLootOption
{
	/// The graph node nearest to the unit.
	Nearest = 0,
	/// The node the unit explores.
	Last = 1,
};

/// Walks to the next node of the map's navigation graph: a weighted neighbour of the node explored last
/// (unexplored ones first), or, at the first start, the nearest unexplored node. Succeeds within the node's size
/// (at least 1 m), marking it explored; fails without a node to go to.
class Explore final : public UnitAction
{
public:
	float gaz = 0.5f;

protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;
	void OnEnd() override;
};

/// Lingers at the explored node for a random span of its exploring time (at once without a node).
class WaitExplore final : public UnitAction
{
protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;

private:
	float timer = 0.0f;
};

/// Finds the loot containers around a node (see ScanNodeForLootOption); fails without a node. An option value
/// outside the enumeration is a configuration error (thrown, naming the value).
class ScanNodeForLoot final : public UnitAction
{
public:
	int targetOption = static_cast<int>(ScanNodeForLootOption::Nearest);

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

/// Visits the loot containers ScanNodeForLoot found, the first one first: walks to within 1 m, inspects it for its
/// inspection time (at once when this peer already inspected it), then finishes the inspection for the unit and asks
/// for all of its items in the unit's backpack. After each container the rest of the node is abandoned with the
/// owner's abandonRemainingLootChance. Succeeds when none is left; fails while containers wait but this peer has no
/// looting. Containers gone from the world are dropped.
class Loot final : public UnitAction
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

} // namespace Zarnok
