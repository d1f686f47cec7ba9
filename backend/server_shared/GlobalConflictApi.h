#pragma once

#include "backend/server_shared/GlobalConflictState.h"
#include "backend/server_shared/ServerRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TavrikLib::ServerShared::GlobalConflict
{

class DeployedPointsOfInterest;

// Conflict service interfaces. Each operation reports through its callback instead of returning; the conflict
// server implements them.

/// The conflict that runs now.
class IConflictsSchedule
{
public:
	virtual ~IConflictsSchedule() = default;
	virtual void GetCurrentConflict(std::function<void(GlobalConflictState)> callback) = 0;
};

/// Conflict players: naming, registration into a team, lookup and per-team counts.
class IPlayers
{
public:
	virtual ~IPlayers() = default;
	virtual void SetName(std::string userId, std::string name, std::function<void()> callback) = 0;
	virtual void Register(std::string conflictId, std::string userId, std::string teamId,
	                      std::function<void(PlayerState)> callback) = 0;
	virtual void GetPlayer(std::string userId, std::string conflictId, std::function<void(PlayerState)> callback) = 0;
	virtual void GetTeamPlayersStat(std::string conflict, std::function<void(TeamPlayersStat)> callback) = 0;
};

/// Donations of the donation stage.
class IDonationStage
{
public:
	virtual ~IDonationStage() = default;
	virtual void Donate(std::string userId, int32_t amount, std::function<void()> callback) = 0;
};

/// Battle results on a node, with the win and loss point modifiers.
class IBattle
{
public:
	virtual ~IBattle() = default;
	virtual void RegisterBattleResult(std::string playerId, int32_t nodeId, bool win, Decimal winMod, Decimal loseMod,
	                                  std::function<void()> callback) = 0;
};

/// Donation and win-point tops (pages of players) and a player's 64-bit position in them.
class ILeaderboards
{
public:
	virtual ~ILeaderboards() = default;
	virtual void GetDonationTopMyPosition(std::string userId, bool myTeamOnly, std::string conflictId,
	                                      std::function<void(int64_t)> callback) = 0;
	virtual void GetDonationTop(std::string conflictId, std::string team, int32_t page, int32_t pageSize,
	                            std::function<void(std::vector<PlayerState>)> callback) = 0;
	virtual void GetWinPointsTopMyPosition(std::string userId, bool myTeamOnly, std::string conflictId,
	                                       std::function<void(int64_t)> callback) = 0;
	virtual void GetWinPointsTop(std::string conflictId, std::string teamId, int32_t page, int32_t pageSize,
	                             std::function<void(std::vector<PlayerState>)> callback) = 0;
};

/// A player's outcome of a finished conflict.
class IConflictResults
{
public:
	virtual ~IConflictResults() = default;
	virtual void GetResult(std::string conflictId, std::function<void(ConflictResult)> callback) = 0;
};

/// A team's points of interest and deploying one on a node; the callback gets whether it was deployed.
class IPointOfInterest
{
public:
	virtual ~IPointOfInterest() = default;
	virtual void GetTeamPointsOfInterest(std::string conflictId, std::string teamId,
	                                     std::function<void(std::vector<PointOfInterest>)> callback) = 0;
	virtual void DeployPointOfInterest(std::string conflictId, std::string playerId, std::string team, int32_t nodeId,
	                                   std::string poiId, std::function<void(bool)> callback) = 0;
};

/// Developer operations: moving conflict time, starting a conflict by id or from a prototype (the callback gets
/// the new conflict's id) and listing the prototype ids.
class IDebug
{
public:
	virtual ~IDebug() = default;
	virtual void AddTime(int32_t secondsToAdd, std::function<void()> callback) = 0;
	virtual void StartConflict(std::string id, std::function<void(std::string)> callback) = 0;
	virtual void StartConflict(GlobalConflictState prototype, std::function<void(std::string)> callback) = 0;
	virtual void ListConflictPrototypes(std::function<void(std::vector<std::string>)> callback) = 0;
};

/// Chooses the node a point of interest is placed on.
class IPointOfInterestNodePicker
{
public:
	virtual ~IPointOfInterestNodePicker() = default;
	virtual NodeState PickNode(const GlobalConflictState& conflict, const std::string& team, const PointOfInterest& poi,
	                           const DeployedPointsOfInterest& deployed) = 0;
};

/// One slot per service interface, all empty until set. The slots borrow; their owner keeps them alive.
struct GlobalConflictApi
{
	IConflictsSchedule* ConflictsScheduleApi = nullptr;
	IPlayers* PlayersApi = nullptr;
	IDonationStage* DonationApi = nullptr;
	IBattle* BattleApi = nullptr;
	ILeaderboards* LeaderboardsApi = nullptr;
	IConflictResults* ConflictResultsApi = nullptr;
	IPointOfInterest* PointOfInterestApi = nullptr;
	IDebug* DebugApi = nullptr;
};

/// Operation codes of the conflict service, by group.
struct GlobalConflictApiTypes
{
	struct ConflictsSchedule
	{
		static constexpr int32_t GetCurrentConflict = 100;
	};
	struct Players
	{
		static constexpr int32_t Register = 200;
		static constexpr int32_t GetPlayer = 201;
		static constexpr int32_t GetTeamPlayersStat = 202;
		static constexpr int32_t SetName = 203;
	};
	struct DonationStage
	{
		static constexpr int32_t Donate = 300;
	};
	struct Battle
	{
		static constexpr int32_t RegisterBattleResult = 400;
	};
	struct Leaderboards
	{
		static constexpr int32_t GetDonationTopMyPosition = 500;
		static constexpr int32_t GetDonationTop = 501;
		static constexpr int32_t GetWinPointsTopMyPosition = 502;
		static constexpr int32_t GetWinPointsTop = 503;
	};
	struct ConflictResults
	{
		static constexpr int32_t GetResult = 600;
	};
	struct PointsOfInterest
	{
		static constexpr int32_t GetTeamPointsOfInterest = 700;
		static constexpr int32_t DeployPointOfInterestAsync = 701;
	};
	struct Debug
	{
		static constexpr int32_t AddTime = 800;
		static constexpr int32_t StartConflictById = 801;
		static constexpr int32_t StartConflictByProto = 802;
		static constexpr int32_t ListConflictPrototypes = 803;
	};
};

} // namespace TavrikLib::ServerShared::GlobalConflict
