#pragma once

#include "match/combat/BuffBase.h"
#include "platform/runtime/TypeId.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kuv::Stats
{

/// One tunable number of a game object. Its buff list holds the buff values attached to it and the handlers that
/// fold them, in the order they were appended; the stat owns its handlers and shares its buff values with whoever
/// made them. Main thread only.
class StatBase
{
public:
	explicit StatBase(uint8_t id) : Id(id) {}
	StatBase(const StatBase&) = delete;
	StatBase& operator=(const StatBase&) = delete;
	/// Detaches the buff values that still name this stat.
	virtual ~StatBase();

	/// The text the game shows for the stat; none for the base.
	virtual std::optional<std::string> DisplayValue() const { return std::nullopt; }
	/// The class of the stat.
	virtual platform::runtime::TypeId Type() const = 0;
	/// Attaches buff and publishes the new fold. Throws what CheckBuff throws, changing nothing.
	virtual void AddBuff(std::shared_ptr<BuffBase> buff) = 0;
	/// Detaches the first occurrence of buff (nothing when absent) and publishes the new fold.
	virtual void RemoveBuff(const std::shared_ptr<BuffBase>& buff) = 0;
	/// Takes the raw value of updatedStat and publishes the fold; throws platform::runtime::InvalidCastError when
	/// updatedStat holds another value type.
	virtual void UpdateValue(const StatBase& updatedStat) = 0;
	/// Throws std::invalid_argument ("Fail try add buff ...") when buff cannot fold into a stat of this value type.
	virtual void CheckBuff(const BuffBase& buff) const = 0;

	const uint8_t Id;
	/// The controller that owns the stat; set by the controller's constructor.
	StatsController* Context = nullptr;
	/// Buff values and handlers in the order they were appended.
	std::vector<std::shared_ptr<BuffBase>> Buffs;
};

} // namespace Kuv::Stats
