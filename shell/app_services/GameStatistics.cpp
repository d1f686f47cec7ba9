/*
 * Builds named, typed parameters for each play event and passes them through Send, which
 * optionally logs them and then hands them to the analytics service. Session, purchase and
 * playtime figures come from the statistics module, asked for anew at each call, while the other
 * values come from the caller. The raid, drone, kill and tutorial senders do not touch that
 * module, so they work even while none is registered.
 */
#include "shell/app_services/GameStatistics.h"

#include "libs/utils/D.h"
#include "platform/core/Log.h"
#include "platform/runtime/Enum.h"
#include "platform/runtime/NumberFormat.h"
#include "shared_logic/modules/GameStatisticModule.h"

#include <string>
#include <utility>

namespace Zarnok
{
namespace
{

using platform::services::AnalyticsParameter;

// Copies both views into strings, so the parameter does not depend on the caller's buffers.
AnalyticsParameter Text(std::string_view name, std::string_view value)
{
	return {std::string(name), std::string(value)};
}

// Widening to 64 bits selects the integer kind of the value, which ValueText later prints without
// a fraction.
AnalyticsParameter Integer(std::string_view name, int value)
{
	return {std::string(name), static_cast<std::int64_t>(value)};
}

// The senders take single-precision values; the service's real kind is a double.
AnalyticsParameter Real(std::string_view name, float value)
{
	return {std::string(name), static_cast<double>(value)};
}

// Flags are sent as text, not as numbers.
std::string_view TrueOrFalse(bool value)
{
	return value ? GameStatistics::Values::TRUE : GameStatistics::Values::FALSE;
}

// Tries text, then integer, and takes what remains as a double; std::get would throw for another
// kind. Narrowing a value made by Real gives back the float the sender was given, without the
// extra digits that widening 0.1f would show.
std::string ValueText(const platform::services::AnalyticsValue& value)
{
	if (const auto* text = std::get_if<std::string>(&value))
	{
		return *text;
	}
	if (const auto* integer = std::get_if<std::int64_t>(&value))
	{
		return std::to_string(*integer);
	}
	return platform::runtime::FloatToString(static_cast<float>(std::get<double>(value)));
}

} // namespace

GameStatistics::GameStatistics(platform::services::Analytics& analyticsService, StatisticModuleSource source)
	: analytics(analyticsService)
	, statisticModule(std::move(source))
{
	// Checks only that a source function exists. The module itself may still be absent here, and
	// is checked when it is asked for.
	D::Assert(static_cast<bool>(statisticModule), "GameStatistics: no source of the statistics module");
}

const TavrikLib::SharedLogic::Modules::GameStatisticModule& GameStatistics::StatisticModule() const
{
	// The pointer is not cached, so a change of profile takes effect at the next call. Callers
	// should likewise not keep the returned reference.
	const TavrikLib::SharedLogic::Modules::GameStatisticModule* module = statisticModule();
	D::Assert(module != nullptr, "GameStatistics: GameStatisticModule is not registered");
	return *module;
}

// The caller converts played seconds to minutes: AnalyticsHelper passes 125 / 60 = 2 for 125 s.
void GameStatistics::RookieStatus(int minute, bool status)
{
	Send(Events::RookieStatus,
	     {Integer(Keys::Minute, minute), Integer(Keys::SessionNumber, SessionNumber()),
	      Text(Keys::Status, status ? Values::IN_BATTLE : Values::IN_MENU)},
	     true);
}

void GameStatistics::OnInAppPurchase(std::string_view productId)
{
	// Fetched once, so the session, purchase and playtime figures all come from the same module.
	const auto& statistics = StatisticModule();
	Send(Events::InAppPurchase,
	     {Integer(Keys::SessionNumber, statistics.TotalSessions()), Text(Keys::ProductId, productId),
	      Integer(Keys::PurchaseNumber, statistics.TotalPurchases()),
	      Integer(Keys::TotalPlaytime, statistics.TotalPlayedTime())},
	     true);
}

// The amount is passed on as given. AnalyticsHelper supplies the type and source as enum value
// names, so renaming such a value changes the data sent.
void GameStatistics::CurrencyGained(std::string_view currencyType, int amount, std::string_view source)
{
	Send(Events::CurrencyGained,
	     {Integer(Keys::SessionNumber, SessionNumber()), Text(Keys::CurrencyType, currencyType),
	      Integer(Keys::Amount, amount), Text(Keys::Source, source)},
	     true);
}

void GameStatistics::CurrencySpent(std::string_view currencyType, int amount, std::string_view target)
{
	Send(Events::CurrencySpent,
	     {Integer(Keys::SessionNumber, SessionNumber()), Text(Keys::CurrencyType, currencyType),
	      Integer(Keys::Amount, amount), Text(Keys::Target, target)},
	     true);
}

void GameStatistics::TutorialStep(TutorialStoryFlags stepN, int timeSpent)
{
	// The flag goes out by name, not by number, so renumbering the enum would leave the event
	// unchanged.
	Send(Events::TutorialStep,
	     {Text(Keys::StepN, platform::runtime::EnumToString(stepN)), Integer(Keys::TimeSpent, timeSpent)}, true);
}

void GameStatistics::RaidStart(int matchNumber, std::string_view mapId, int playersInMatch, std::string_view rangedItem,
                               std::string_view meleeItem, std::string_view armorItem, std::string_view backItem)
{
	// The false at the end affects only the log text, which then has no closing line break; the
	// analytics event is the same either way.
	Send(Events::RaidStart,
	     {Integer(Keys::MatchNumber, matchNumber), Text(Keys::MapID, mapId),
	      Integer(Keys::PlayersInMatch, playersInMatch), Text(Keys::RangedItem, rangedItem),
	      Text(Keys::MeleeItem, meleeItem), Text(Keys::ArmorItem, armorItem), Text(Keys::BackItem, backItem)},
	     false);
}

void GameStatistics::RaidEvac(int matchNumber, std::string_view mapId, float matchTime, int playersInMatch,
                              std::string_view rangedItem, std::string_view meleeItem, std::string_view armorItem,
                              std::string_view backItem, float lootValue, int itemsLooted)
{
	// Match time and loot value go through Real and keep their fractions, while counts are
	// integers.
	Send(Events::RaidEvac,
	     {Integer(Keys::MatchNumber, matchNumber), Text(Keys::MapID, mapId), Real(Keys::MatchTime, matchTime),
	      Integer(Keys::PlayersInMatch, playersInMatch), Text(Keys::RangedItem, rangedItem),
	      Text(Keys::MeleeItem, meleeItem), Text(Keys::ArmorItem, armorItem), Text(Keys::BackItem, backItem),
	      Real(Keys::LootValue, lootValue), Integer(Keys::ItemsLooted, itemsLooted)},
	     false);
}

void GameStatistics::PlayerDeath(int matchNumber, std::string_view mapId, float matchTime, std::string_view deathSource,
                                 float lootValue, int itemsLooted)
{
	Send(Events::PlayerDeath,
	     {Integer(Keys::MatchNumber, matchNumber), Text(Keys::MapID, mapId), Real(Keys::MatchTime, matchTime),
	      Text(Keys::DeathSource, deathSource), Real(Keys::LootValue, lootValue),
	      Integer(Keys::ItemsLooted, itemsLooted)},
	     false);
}

void GameStatistics::DroneLoot(int matchNumber, bool useDrone, int droneCharges, std::string_view lootItem01,
                               std::string_view lootItem02, bool recharge)
{
	// An item name left empty by the caller is still sent, so the event has the same six
	// parameters each time.
	Send(Events::DroneLoot,
	     {Integer(Keys::MatchNumber, matchNumber), Text(Keys::UseDrone, TrueOrFalse(useDrone)),
	      Integer(Keys::DroneCharges, droneCharges), Text(Keys::LootItem01, lootItem01),
	      Text(Keys::LootItem02, lootItem02), Text(Keys::Recharge, TrueOrFalse(recharge))},
	     false);
}

void GameStatistics::KillCount(int matchNumber, std::string_view mapId, int playersInMatch, bool playerDeath,
                               int mobsKilled, int botsKilled, int playersKilled)
{
	// Here the flag selects an outcome word instead of "True" or "False": true gives "Died", false
	// gives "Extracted".
	Send(Events::KillCount,
	     {Integer(Keys::MatchNumber, matchNumber), Text(Keys::MapID, mapId),
	      Integer(Keys::PlayersInMatch, playersInMatch),
	      Text(Keys::PlayerDeath, playerDeath ? Values::DIED : Values::EXTRACTED),
	      Integer(Keys::MobsKilled, mobsKilled), Integer(Keys::BotsKilled, botsKilled),
	      Integer(Keys::PlayersKilled, playersKilled)},
	     false);
}

std::string GameStatistics::LogText(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                                    bool lastLineBreak)
{
	// The heading ends with a line break even when there are no parameters.
	std::string text = "GameStat " + std::string(name) + "\n";
	for (std::size_t index = 0; index < parameters.size(); ++index)
	{
		text += parameters[index].Name + " " + ValueText(parameters[index].Value);
		// Writing index + 1 < size avoids subtracting from an unsigned size. With two parameters
		// and lastLineBreak false, index 0 gets a break (1 < 2) and index 1 does not (2 < 2
		// fails).
		if (lastLineBreak || index + 1 < parameters.size())
		{
			text += "\n";
		}
	}
	return text;
}

void GameStatistics::Send(std::string_view name, std::vector<AnalyticsParameter> parameters, bool lastLineBreak)
{
	// Logging must come before LogEvent, because the parameters are moved away there. Turning the
	// log off skips building the text but still sends the event.
	if (log)
	{
		platform::core::Log::Info(LogText(name, parameters, lastLineBreak));
	}
	analytics.LogEvent(name, std::move(parameters));
}

int GameStatistics::SessionNumber() const
{
	// Asserts through StatisticModule when no module is registered, so the senders that use it
	// need a current profile.
	return StatisticModule().TotalSessions();
}

} // namespace Zarnok
