#pragma once

#include "platform/runtime/Ticks.h"
#include "shared_logic/engine/Decimal.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Records of the global conflict event. These are separate from the match protocol's MapState and PlayerState.
namespace TavrikLib::ServerShared::GlobalConflict
{

using platform::runtime::DateTime;
using platform::runtime::TimeSpan;
using TavrikLib::SharedLogicBase::Decimal;

enum class NodeStatus : int32_t
{
	Neutral = 0,
	Base = 1,
	Captured = 2,
};

enum class StageType : int32_t
{
	Unknown = 0,
	Cooldown = 1,
	Donation = 2,
	Battle = 3,
	Final = 4,
};

enum class TeamAssignType : int32_t
{
	None = 0,
	BasicAuto = 1,
};

enum class DonationBonusType : int32_t
{
	Unpecified = 0,
	TeamPointsBuff = 1,
};

enum class PointOfInterestServerLogic : int32_t
{
	None = 0,
	CaptureInterest = 1,
};

struct NodeState
{
	int32_t Id = 0;
	std::string GameMode;
	std::string GameMap;
	/// Id of the team whose base this node is.
	std::string BaseForTeam;
	int32_t WinPoints = 0;
	int32_t LosePoints = 0;
	int32_t NeutralThreshold = 0;
	int32_t CaptureThreshold = 0;
	int32_t CaptureBonus = 0;
	int32_t CaptureLimit = 0;
	int32_t ResultPoints = 0;
	float SupportBonus = 0.0f;
	float BattleBonus = 0.0f;
	float RewardBonus = 0.0f;
	std::string ContentBonus;
	/// Map coordinates, expected within -1..1.
	float PositionX = 0.0f;
	float PositionY = 0.0f;
	/// Ids of neighbouring nodes.
	std::vector<int32_t> LinkedNodes;
	GlobalConflict::NodeStatus NodeStatus = GlobalConflict::NodeStatus::Neutral;
	std::map<std::string, int32_t> TeamPoints;
	std::string Owner;
	std::string PointOfInterestId;
};

struct MapState
{
	std::string TextureId;
	std::vector<NodeState> Nodes;
};

struct StageDef
{
	StageType Id = StageType::Unknown;
	TimeSpan Period;
};

struct DonationBonusLevels
{
	int32_t Level = 0;
	/// A team level; otherwise a personal level.
	bool Team = false;
	int32_t Threshold = 0;
};

struct DonationBonus
{
	std::string ClientType;
	DonationBonusType ServerType = DonationBonusType::Unpecified;
	bool Team = false;
	Decimal Value;
	int32_t Level = 0;
};

struct PointOfInterestBonus
{
	std::string ClientType;
	PointOfInterestServerLogic ServerType = PointOfInterestServerLogic::None;
	Decimal Value;
};

struct PointOfInterest
{
	std::string Id;
	/// 0 or less: not on a node.
	int32_t NodeId = 0;
	/// Empty: any team.
	std::string OwnerTeam;
	TimeSpan BonusTime;
	TimeSpan DeployCooldown;
	DateTime BonusExpiryDate;
	/// Earliest next deployment; while it is in the future the point counts as deployed.
	DateTime NextDeploy;
	/// Greater than 0: a general's point for that level.
	int32_t GeneralLevel = 0;
	/// Never deployable by a player.
	bool Auto = false;
	std::vector<PointOfInterestBonus> Bonuses;
	std::string Type;
};

struct NodeQuest
{
	std::string Id;
	int32_t QuestLevel = 0;
	std::string ClientType;
	bool Auto = false;
	TimeSpan ActiveTime;
	TimeSpan DeployCooldown;
	std::string RewardId;
	int32_t Weight = 0;
};

struct TeamState
{
	std::string Id;
	int32_t WinPoints = 0;
	int32_t ResultPoints = 0;
	int32_t DonationPoints = 0;
	std::vector<DonationBonus> DonationBonuses;
};

struct PlayerState
{
	std::string Id;
	std::string ConflictId;
	std::string TeamId;
	int32_t WinPoints = 0;
	int32_t DonationPoints = 0;
	int32_t GeneralLevel = 0;
	std::vector<DonationBonus> DonationBonuses;
	/// The time of registration; callers creating a new player set it from their clock.
	DateTime RegisterTime;
	std::string Name;
};

/// Parallel arrays, one entry per team.
struct TeamPlayersStat
{
	std::string ConflictId;
	std::vector<std::string> Teams;
	std::vector<int32_t> PlayersCount;
	std::vector<int32_t> GeneralsCount;
};

/// A conflict's configuration and state. Map and Stages stay absent until set; validators report their absence.
struct GlobalConflictState
{
	int32_t PrizePlaces = 100;
	int32_t PrizesCount = 5;
	std::string Id;
	std::vector<std::string> Teams;
	TeamAssignType AssignType = TeamAssignType::None;
	int32_t CaptureTime = 0;
	int32_t LastRound = 0;
	int32_t BattleCost = 0;
	std::optional<MapState> Map;
	std::vector<GlobalConflict::DonationBonusLevels> DonationBonusLevels;
	std::vector<DonationBonus> DonationBonuses;
	std::optional<std::vector<StageDef>> Stages;
	/// Number of general levels.
	int32_t GeneralsCount = 0;
	std::vector<PointOfInterest> PointsOfInterest;
	int32_t MaxPointsOfInterestAtNode = 0;
	int32_t MaxSameTypePointsOfInterestAtNode = 0;
	std::vector<NodeQuest> Quests;
	std::vector<TeamState> TeamsStates;
	DateTime StartTime;
	DateTime EndTime;
};

} // namespace TavrikLib::ServerShared::GlobalConflict
