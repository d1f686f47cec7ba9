#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SharedLogicModule.h"

#include <cstdint>
#include <optional>

namespace TavrikLib::SharedLogic::Modules
{

/// Wire: [TotalMatches, TotalPlayedTime, TotalSessions, LastSessionTimestamp, TotalPurchases, TotalExtractions,
/// AppRating]; a new state is 97 00 00 00 00 00 00 ff.
struct GameStatisticModuleState
{
	int32_t TotalMatches = 0;
	/// Seconds.
	int32_t TotalPlayedTime = 0;
	int32_t TotalSessions = 0;
	/// 100 ns ticks of the last session start; 0 before the first.
	int64_t LastSessionTimestamp = 0;
	int32_t TotalPurchases = 0;
	int32_t TotalExtractions = 0;
	/// -1 never asked, 0 refused, above 0 the rating. Empty only between reading a state that lacks it and the
	/// module's repair to -1.
	std::optional<int32_t> AppRating = -1;
};
ZARNOK_WIRE_RECORD(GameStatisticModuleState, ZARNOK_WIRE_KEY(0, TotalMatches), ZARNOK_WIRE_KEY(1, TotalPlayedTime),
                   ZARNOK_WIRE_KEY(2, TotalSessions), ZARNOK_WIRE_KEY(3, LastSessionTimestamp),
                   ZARNOK_WIRE_KEY(4, TotalPurchases), ZARNOK_WIRE_KEY(5, TotalExtractions),
                   ZARNOK_WIRE_KEY(6, AppRating));

/// Play statistics and the answer to the rate-the-app prompt.
class GameStatisticModule : public SharedLogicBase::SharedLogicModule<GameStatisticModuleState>
{
public:
	explicit GameStatisticModule(SharedLogicBase::ModuleContext& context);

	/// Raised by AddNewSession when the session starts on another day (UTC) than the previous one.
	SharedLogicBase::ScheduledAction<> FirstSessionToday;

	/// Every counter 0, AppRating -1.
	void MakeDefaultState() override;
	/// Decodes, then gives a state written without AppRating (or with nil there) the rating -1, "never asked":
	/// read as 0 it would count as refused and the prompt would never show.
	void SetSerializedState(std::span<const uint8_t> bytes) override;

	void AddStartedGames()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		++State.TotalMatches;
	}
	void AddTotalPurchases()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		++State.TotalPurchases;
	}
	/// TotalSessions + 1; raises FirstSessionToday when the day of the command differs from the last session's.
	void AddNewSession();
	/// Adds seconds of play; a negative amount changes nothing.
	void AddPlayedTime(int32_t amount);
	/// Development: TotalMatches + amount, any sign.
	void DebugAddMatches(int32_t amount)
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		State.TotalMatches += amount;
	}
	void AddExtraction()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		++State.TotalExtractions;
	}
	/// Stores the rating unchecked (0 then reads as refused).
	void SetAppRated(int32_t rating)
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		State.AppRating = rating;
	}
	void RefuseRateApp()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		State.AppRating = 0;
	}

	int32_t TotalMatches() const { return State.TotalMatches; }
	int32_t TotalPlayedTime() const { return State.TotalPlayedTime; }
	int32_t TotalSessions() const { return State.TotalSessions; }
	int32_t TotalPurchases() const { return State.TotalPurchases; }
	int32_t TotalExtractions() const { return State.TotalExtractions; }
	int64_t LastSessionTimestamp() const { return State.LastSessionTimestamp; }
	int32_t AppRating() const { return State.AppRating.value_or(-1); }
	bool AppRated() const { return AppRating() > 0; }
	bool AppRateRefused() const { return AppRating() == 0; }
};

} // namespace TavrikLib::SharedLogic::Modules
