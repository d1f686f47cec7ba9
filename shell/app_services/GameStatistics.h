#pragma once

#include "platform/services/Analytics.h"
#include "shell/app_services/TutorialStoryFlags.h"

#include <functional>
#include <string_view>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{
class GameStatisticModule;
}

namespace Zarnok
{

/// The analytics events of play: one sender per event, each building the event's parameters in a fixed order and
/// handing them to the analytics service; while Log is set each event is also written to the engine log as
/// "GameStat <event>" followed by one "<name> <value>" line per parameter. The session number is read from the
/// statistics module that the source gives at the time of the call. Main thread only.
class GameStatistics
{
public:
	/// Event names.
	struct Events
	{
		static constexpr std::string_view RaidStart = "RaidStart";
		static constexpr std::string_view RaidEvac = "RaidEvac";
		static constexpr std::string_view PlayerDeath = "PlayerDeath";
		static constexpr std::string_view DroneLoot = "DroneLoot";
		static constexpr std::string_view KillCount = "KillCount";
		static constexpr std::string_view RookieStatus = "RookieStatus";
		static constexpr std::string_view TutorialStep = "TutorialStep";
		static constexpr std::string_view CurrencyGained = "CurrencyGained";
		static constexpr std::string_view CurrencySpent = "CurrencySpent";
		static constexpr std::string_view InAppPurchase = "InAppPurchase";
	};

	/// Parameter names, each equal to its member's name.
	struct Keys
	{
		static constexpr std::string_view Amount = "Amount";
		static constexpr std::string_view ArmorItem = "ArmorItem";
		static constexpr std::string_view BackItem = "BackItem";
		static constexpr std::string_view BotsKilled = "BotsKilled";
		static constexpr std::string_view CurrencyType = "CurrencyType";
		static constexpr std::string_view DeathSource = "DeathSource";
		static constexpr std::string_view DroneCharges = "DroneCharges";
		static constexpr std::string_view ItemsLooted = "ItemsLooted";
		static constexpr std::string_view LootItem01 = "LootItem01";
		static constexpr std::string_view LootItem02 = "LootItem02";
		static constexpr std::string_view LootValue = "LootValue";
		static constexpr std::string_view MapID = "MapID";
		static constexpr std::string_view MatchNumber = "MatchNumber";
		static constexpr std::string_view MatchTime = "MatchTime";
		static constexpr std::string_view MeleeItem = "MeleeItem";
		static constexpr std::string_view Minute = "Minute";
		static constexpr std::string_view MobsKilled = "MobsKilled";
		static constexpr std::string_view PlayerDeath = "PlayerDeath";
		static constexpr std::string_view PlayersInMatch = "PlayersInMatch";
		static constexpr std::string_view PlayersKilled = "PlayersKilled";
		static constexpr std::string_view ProductId = "ProductId";
		static constexpr std::string_view PurchaseNumber = "PurchaseNumber";
		static constexpr std::string_view RangedItem = "RangedItem";
		static constexpr std::string_view Recharge = "Recharge";
		static constexpr std::string_view SessionNumber = "SessionNumber";
		static constexpr std::string_view Source = "Source";
		static constexpr std::string_view Status = "Status";
		static constexpr std::string_view StepN = "StepN";
		static constexpr std::string_view Target = "Target";
		static constexpr std::string_view TimeSpent = "TimeSpent";
		static constexpr std::string_view TotalPlaytime = "TotalPlaytime";
		static constexpr std::string_view UseDrone = "UseDrone";
	};

	/// Fixed parameter texts.
	struct Values
	{
		static constexpr std::string_view TRUE = "True";
		static constexpr std::string_view FALSE = "False";
		static constexpr std::string_view EXTRACTED = "Extracted";
		static constexpr std::string_view DIED = "Died";
		static constexpr std::string_view IN_MENU = "In_menu";
		static constexpr std::string_view IN_BATTLE = "In_battle";
	};

	/// The statistics module of the current profile; nullptr while none is registered.
	using StatisticModuleSource = std::function<const TavrikLib::SharedLogic::Modules::GameStatisticModule*()>;

	/// analytics is borrowed and must outlive this object. [Limit: statisticModule not empty; asserts otherwise]
	GameStatistics(platform::services::Analytics& analytics, StatisticModuleSource statisticModule);

	/// True (the default): every event is also written to the engine log.
	bool Log() const { return log; }
	void SetLog(bool value) { log = value; }

	/// The statistics module the source gives now. Asserts when there is none (the start-up registers the modules
	/// before anything reports).
	const TavrikLib::SharedLogic::Modules::GameStatisticModule& StatisticModule() const;

	/// "RookieStatus": Minute, SessionNumber, Status ("In_battle" when status, else "In_menu").
	void RookieStatus(int minute, bool status);
	/// "InAppPurchase": SessionNumber, ProductId, PurchaseNumber (total purchases), TotalPlaytime (seconds played).
	void OnInAppPurchase(std::string_view productId);
	/// "CurrencyGained": SessionNumber, CurrencyType, Amount, Source.
	void CurrencyGained(std::string_view currencyType, int amount, std::string_view source);
	/// "CurrencySpent": SessionNumber, CurrencyType, Amount, Target.
	void CurrencySpent(std::string_view currencyType, int amount, std::string_view target);
	/// "TutorialStep": StepN (the flag's name), TimeSpent (seconds).
	void TutorialStep(TutorialStoryFlags stepN, int timeSpent);
	/// "RaidStart": MatchNumber, MapID, PlayersInMatch, RangedItem, MeleeItem, ArmorItem, BackItem.
	void RaidStart(int matchNumber, std::string_view mapId, int playersInMatch, std::string_view rangedItem,
	               std::string_view meleeItem, std::string_view armorItem, std::string_view backItem);
	/// "RaidEvac": MatchNumber, MapID, MatchTime (seconds), PlayersInMatch, RangedItem, MeleeItem, ArmorItem,
	/// BackItem, LootValue, ItemsLooted.
	void RaidEvac(int matchNumber, std::string_view mapId, float matchTime, int playersInMatch,
	              std::string_view rangedItem, std::string_view meleeItem, std::string_view armorItem,
	              std::string_view backItem, float lootValue, int itemsLooted);
	/// "PlayerDeath": MatchNumber, MapID, MatchTime (seconds), DeathSource, LootValue, ItemsLooted.
	void PlayerDeath(int matchNumber, std::string_view mapId, float matchTime, std::string_view deathSource,
	                 float lootValue, int itemsLooted);
	/// "DroneLoot": MatchNumber, UseDrone ("True"/"False"), DroneCharges, LootItem01, LootItem02, Recharge
	/// ("True"/"False").
	void DroneLoot(int matchNumber, bool useDrone, int droneCharges, std::string_view lootItem01,
	               std::string_view lootItem02, bool recharge);
	/// "KillCount": MatchNumber, MapID, PlayersInMatch, PlayerDeath ("Died" when playerDeath, else "Extracted"),
	/// MobsKilled, BotsKilled, PlayersKilled.
	void KillCount(int matchNumber, std::string_view mapId, int playersInMatch, bool playerDeath, int mobsKilled,
	               int botsKilled, int playersKilled);

	/// The engine-log text of an event: "GameStat <name>\n", then "<parameter> <value>" lines, each ending with a
	/// line break unless lastLineBreak is false for the last one. Reals print as their single-precision text.
	static std::string LogText(std::string_view name,
	                           const std::vector<platform::services::AnalyticsParameter>& parameters,
	                           bool lastLineBreak);

private:
	/// Logs (while Log is set) and sends one event.
	void Send(std::string_view name, std::vector<platform::services::AnalyticsParameter> parameters,
	          bool lastLineBreak);
	int SessionNumber() const;

	platform::services::Analytics& analytics;
	StatisticModuleSource statisticModule;
	bool log = true;
};

} // namespace Zarnok
