/*
 * Keeps a radiation value that rises on entering a zone and falls with elapsed time. Nothing runs
 * in between: RadiationCheck turns the ticks since State.Timestamp into recovered points when it
 * is called. Entering or leaving a zone moves that timestamp without crediting the time before it,
 * so recovery due by then counts only if RadiationCheck ran first.
 */
#include "shared_logic/modules/RadiationModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ModuleLookup.h"

#include <algorithm>
#include <limits>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{

RadiationModule::RadiationModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnRadiationChanged(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void RadiationModule::MakeDefaultState()
{
	State = RadiationModuleState{0, 200, 0};
}

void RadiationModule::EnterRadiationZone(int64_t timeStamp, const std::optional<std::string>& mapId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Computed before any field is written, because both calls can throw. The 64-bit sum cannot
	// wrap; with a maximum of 200, 190 + 30 becomes 200.
	const int32_t value = ClampToRange(static_cast<int64_t>(State.RadiationValue) + RiseOf(mapId));
	State.RadiationValue = value;
	State.Timestamp = timeStamp;
	OnRadiationChanged.Schedule(value);
}

void RadiationModule::GetOutRadiationZone(int64_t timeStamp)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	State.Timestamp = timeStamp;
}

void RadiationModule::RadiationCheck(int64_t timeStamp)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	// Compared before subtracting so that no pair of 64-bit times overflows.
	if (timeStamp <= State.Timestamp)
	{
		return;
	}
	const uint64_t elapsed = static_cast<uint64_t>(timeStamp) - static_cast<uint64_t>(State.Timestamp);
	const uint64_t periods = elapsed / static_cast<uint64_t>(RadiationRecoveryPeriod);
	if (periods == 0)
	{
		return;
	}
	// The value fits in 32 bits, so more periods than this could not lower it further, and the cap
	// keeps the subtraction below from overflowing.
	const int64_t points = static_cast<int64_t>(std::min<uint64_t>(periods, std::numeric_limits<int32_t>::max()));
	State.RadiationValue = ClampToRange(static_cast<int64_t>(State.RadiationValue) - points);
	// The unused remainder counts towards the next point: from timestamp 0, a check at
	// 1,500,000,000 removes 2 points and stores 1,200,000,000. Set after ClampToRange, so its
	// exception leaves the time unchanged too.
	State.Timestamp = timeStamp - static_cast<int64_t>(elapsed % static_cast<uint64_t>(RadiationRecoveryPeriod));
	OnRadiationChanged.Schedule(State.RadiationValue);
}

bool RadiationModule::CanDeploy(const std::optional<std::string>& mapId) const
{
	// Uses the unclamped sum, and reaching the maximum exactly is allowed: 170 + 30 passes at 200,
	// 171 + 30 does not.
	return static_cast<int64_t>(State.RadiationValue) + RiseOf(mapId) <= State.MaxRadiation;
}

int32_t RadiationModule::RiseOf(const std::optional<std::string>& mapId) const
{
	const Zarnok::MapDef* const* map = defs.MapDefDict.Find(mapId.value_or(""));
	if (map == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("MapDef with id " + mapId.value_or("") + " doesnt exist!");
	}
	return (*map)->RadiationRise;
}

int32_t RadiationModule::ClampToRange(int64_t value) const
{
	// std::clamp is undefined when its lower bound exceeds the upper one.
	if (State.MaxRadiation < 0)
	{
		throw platform::runtime::ArgumentOutOfRangeError("MaxRadiation is negative: " +
		                                                 std::to_string(State.MaxRadiation));
	}
	return static_cast<int32_t>(std::clamp<int64_t>(value, 0, State.MaxRadiation));
}

} // namespace TavrikLib::SharedLogic::Modules
