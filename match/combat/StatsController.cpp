/*
 * Spreads buff changes over a tree of controllers and finds stat types in it. A change runs in two
 * passes: CheckSubtree walks the subtree and throws on the first misfit, then ForEachSubtreeStat
 * changes a controller's own stat before those of its children. Links are stored on both sides, in
 * childStats and in the child's parents, so code that edits one list must edit the other.
 */
#include "match/combat/StatsController.h"

#include "libs/utils/D.h"
#include "libs/utils/TypeNames.h"

#include <algorithm>

namespace Kuv::Stats
{

StatsController::StatsController(StatsMap stats) : statsMap(std::move(stats))
{
	for (auto& [id, stat] : statsMap)
	{
		// AddBuff copies Context into the buff and into any handler it creates, so it has to be
		// set before the first buff arrives.
		stat->Context = this;
	}
}

StatsController::~StatsController()
{
	for (StatsController* parent : parents)
	{
		std::erase(parent->childStats, this);
	}
	for (StatsController* child : childStats)
	{
		std::erase(child->parents, this);
	}
}

bool StatsController::AddChild(StatsController* child)
{
	// Refusing a repeat keeps one link per pair; a second would apply each buff to that child
	// twice.
	if (child == nullptr || std::find(childStats.begin(), childStats.end(), child) != childStats.end())
	{
		return false;
	}
	childStats.push_back(child);
	child->parents.push_back(this);
	return true;
}

void StatsController::AddChildren(std::span<StatsController* const> children)
{
	for (StatsController* child : children)
	{
		AddChild(child);
	}
}

bool StatsController::RemoveChild(StatsController* child)
{
	const auto found = std::find(childStats.begin(), childStats.end(), child);
	if (found == childStats.end())
	{
		return false;
	}
	childStats.erase(found);
	std::erase(child->parents, this);
	return true;
}

platform::runtime::TypeId StatsController::GetStatType(uint8_t id) const
{
	if (const std::unique_ptr<StatBase>* stat = statsMap.Find(id))
	{
		return (*stat)->Type();
	}
	for (const StatsController* child : childStats)
	{
		const platform::runtime::TypeId type = child->GetStatType(id);
		// An invalid type means the child's whole subtree lacks the stat, so the search moves on
		// to its next sibling.
		if (type.IsValid())
		{
			return type;
		}
	}
	return {};
}

void StatsController::CheckSubtree(uint8_t id, const BuffBase* buff) const
{
	const std::unique_ptr<StatBase>* stat = statsMap.Find(id);
	D::Assert(stat != nullptr);
	// Removal passes null because it needs only the id to be present. Without this pass, a missing
	// id would surface halfway through the changes, with part of the tree already altered.
	if (buff != nullptr)
	{
		(*stat)->CheckBuff(*buff);
	}
	for (const StatsController* child : childStats)
	{
		child->CheckSubtree(id, buff);
	}
}

void StatsController::AddBuffToStat(uint8_t id, const std::shared_ptr<BuffBase>& buff)
{
	D::Assert(buff != nullptr, "AddBuffToStat needs a buff");
	CheckSubtree(id, buff.get());
	ForEachSubtreeStat(id, [&buff](StatBase& stat) { stat.AddBuff(buff); });
}

void StatsController::RemoveBuffFromStat(uint8_t id, const std::shared_ptr<BuffBase>& buff)
{
	D::Assert(buff != nullptr, "RemoveBuffFromStat needs a buff");
	CheckSubtree(id, nullptr);
	ForEachSubtreeStat(id, [&buff](StatBase& stat) { stat.RemoveBuff(buff); });
}

void StatsController::Update(const StatsController& updated)
{
	for (const auto& [id, other] : updated.statsMap)
	{
		// Equal classes let the cast in Stat<T>::UpdateValue succeed; a stat that is missing here
		// or differs in class is skipped without an error.
		if (std::unique_ptr<StatBase>* own = statsMap.Find(id); own != nullptr && (*own)->Type() == other->Type())
		{
			(*own)->UpdateValue(*other);
		}
	}
}

namespace detail
{

std::string StatTypeMismatchMessage(uint8_t id, platform::runtime::TypeId stat, platform::runtime::TypeId requested)
{
	using TavrikLib::Utils::TypeNames;
	return "stat " + std::to_string(id) + " type of value is " + TypeNames::Full(stat) + ", requested type was " +
	       TypeNames::Full(requested);
}

std::string MissingStatMessage(uint8_t id, platform::runtime::TypeId requested)
{
	return "stat " + std::to_string(id) + " of type " + TavrikLib::Utils::TypeNames::Full(requested);
}

} // namespace detail

} // namespace Kuv::Stats
