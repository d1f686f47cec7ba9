#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Zarnok
{
class Definitions;
}

namespace TavrikLib::SharedLogic::Modules
{

/// Wire: [RadiationValue, MaxRadiation, Timestamp]; a new state is 93 00 cc c8 00.
struct RadiationModuleState
{
	/// Points, 0 to MaxRadiation.
	int32_t RadiationValue = 0;
	int32_t MaxRadiation = 200;
	/// 100 ns ticks from which the next recovery is counted.
	int64_t Timestamp = 0;
};
ZARNOK_WIRE_RECORD(RadiationModuleState, ZARNOK_WIRE_KEY(0, RadiationValue), ZARNOK_WIRE_KEY(1, MaxRadiation),
                   ZARNOK_WIRE_KEY(2, Timestamp));

/// The radiation of the player's hero: each raid adds its map's rise, every full recovery period takes one point
/// back. All times are the commands' own ticks; the module reads no clock.
class RadiationModule : public SharedLogicBase::SharedLogicModule<RadiationModuleState>
{
public:
	/// Ticks that recover one point (60 seconds).
	static constexpr int64_t RadiationRecoveryPeriod = 600'000'000;
	/// The recovery period in seconds, for display.
	static constexpr int32_t RadiationRecoverySpeed = 60;

	explicit RadiationModule(SharedLogicBase::ModuleContext& context);

	/// The new value after every entry into a zone and every check that recovered points.
	SharedLogicBase::ScheduledAction<int32_t> OnRadiationChanged;

	/// Value 0, maximum 200, timestamp 0.
	void MakeDefaultState() override;

	/// Command: adds the map's rise (clamped to 0..MaxRadiation) and restarts the recovery count at timeStamp.
	/// Throws KeyNotFoundError for an unknown map, ArgumentOutOfRangeError when MaxRadiation is negative; the state
	/// is then unchanged.
	void EnterRadiationZone(int64_t timeStamp, const std::optional<std::string>& mapId);
	/// Command: restarts the recovery count at timeStamp; the value is unchanged.
	void GetOutRadiationZone(int64_t timeStamp);
	/// Command: removes one point per whole recovery period since Timestamp and moves Timestamp on by those whole
	/// periods only. A timeStamp before Timestamp (a clock set back) changes nothing, so it cannot block later
	/// commands. Throws ArgumentOutOfRangeError when MaxRadiation is negative.
	void RadiationCheck(int64_t timeStamp);

	int32_t RadiationValue() const { return State.RadiationValue; }
	int32_t MaxRadiation() const { return State.MaxRadiation; }
	int64_t Timestamp() const { return State.Timestamp; }
	/// Whether a raid on the map keeps the value within MaxRadiation. Throws KeyNotFoundError for an unknown map.
	bool CanDeploy(const std::optional<std::string>& mapId) const;

private:
	/// The map's rise. Throws KeyNotFoundError naming the map when it is not defined.
	int32_t RiseOf(const std::optional<std::string>& mapId) const;
	/// value clamped to 0..MaxRadiation. Throws ArgumentOutOfRangeError when MaxRadiation is negative.
	int32_t ClampToRange(int64_t value) const;

	const Zarnok::Definitions& defs;
};

} // namespace TavrikLib::SharedLogic::Modules
