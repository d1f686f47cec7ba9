/*
 * Gathers the end of a raid from its managers and puts it on screen. OnEnable resolves the
 * managers and calls Refresh, which copies the statistics, finds the killer and has
 * MakeSummaryTexts turn everything into strings and flags. Show then writes those to labels,
 * colours and sound without deciding anything about the raid. The managers are held through
 * handles that are read at each use, and one that is gone counts as missing data.
 */
#include "ui/match/summary/SummaryOverlay.h"

#include "libs/utils/D.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/MeleeWeapon.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/BattleStatisticsManager.h"
#include "match/world/MatchResultsManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/toolkit/RichTextUtils.h"
#include "ui/match/MatchSoundCues.h"
#include "ui/match/summary/SummaryTexts.h"

#include <algorithm>
#include <string>

namespace Zarnok::UI
{

namespace
{

// Follows the chain from unit to weapon controller to current weapon to definition; a gap at any
// step gives an empty id.
std::string RangeWeaponId(const Unit& unit)
{
	const auto* host = unit.GetComponent<UnitWeaponController>();
	const Weapon* weapon = host != nullptr ? host->CurrentWeapon() : nullptr;
	return weapon != nullptr && weapon->Def() != nullptr ? weapon->Def()->Id : std::string();
}

// The same chain through the melee controller, which keeps its own current weapon.
std::string MeleeWeaponId(const Unit& unit)
{
	const auto* melee = unit.GetComponent<UnitMeleeController>();
	const MeleeWeapon* weapon = melee != nullptr ? melee->CurrentWeapon() : nullptr;
	return weapon != nullptr && weapon->WeaponDef() != nullptr ? weapon->WeaponDef()->Id : std::string();
}

} // namespace

void SummaryOverlay::Refresh()
{
	const MatchResultsManager* result = results.Get();
	const BattleStatisticsManager* counted = statistics.Get();
	const PlayersManager* playersManager = players.Get();
	RaidSummaryStatistics raid;
	if (counted != nullptr)
	{
		raid.RaidTimeInSeconds = counted->RaidTimeInSeconds();
		raid.MonstersKilled = counted->MonstersKilled();
		raid.PlayersKilled = counted->PlayersKilled();
		raid.OpenedChests = static_cast<int32_t>(counted->OpenedChests().size());
		raid.DamageDealt = counted->DamageDealt();
		raid.DamageReceived = counted->DamageReceived();
	}
	// The two branches differ in type, so the conditional produces a temporary optional; binding
	// it to a const reference keeps it alive until the function ends.
	const auto& fatal = playersManager != nullptr ? playersManager->FatalLocalPlayerDamage() : std::nullopt;
	// MakeSummaryTexts takes the definitions by reference, so a default-constructed set is passed
	// when none were resolved. It is static and therefore built once.
	static const Definitions noDefinitions;
	Show(MakeSummaryTexts(result != nullptr && result->Data().extracted, FindKiller(),
	                      fatal.has_value() ? fatal->SourceType : ZarnokProtocol::DamageSourceType::None, raid,
	                      defs != nullptr ? *defs : noDefinitions, loc.get()));
}

void SummaryOverlay::Show(const SummaryTexts& texts)
{
	resultText->SetText(texts.Result);
	resultText->SetColor(texts.Extracted ? extractedColor : killedColor);
	for (const platform::core::Handle<platform::ui::Image>& image : resultSprites)
	{
		// The assertion in Awake does not cover these images, so an unset entry is skipped here.
		if (platform::ui::Image* tinted = image.Get())
		{
			tinted->SetColor(texts.Extracted ? extractedColor2 : killedColor2);
		}
	}
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		// The cue belongs to Show, so each further Refresh plays it again.
		audio->Play2D(texts.Extracted ? MatchSoundCues::RaidSuccess : MatchSoundCues::RaidFailure, 1.0f);
	}
	// Set in both directions, so a killer shown for one raid does not stay up when the next has
	// none.
	killerInfoObject->SetActive(texts.ShowsKiller);
	if (texts.ShowsKiller)
	{
		texts.KillerNameIsUserText ? OlvernLib::UI::RichTextUtils::SetUserText(*killerNameText, texts.KillerName)
								   : killerNameText->SetText(texts.KillerName);
		usedWeaponObject->SetActive(texts.ShowsWeapon);
		usedWeaponText->SetText(texts.WeaponName);
	}
	timeText->SetText(texts.Time);
	chestsText->SetText(texts.Chests);
	damageDealtText->SetText(texts.DamageDealt);
	damageReceivedText->SetText(texts.DamageReceived);
	killedMonstersText->SetText(texts.KilledMonsters);
	killedPlayersText->SetText(texts.KilledPlayers);
}

void SummaryOverlay::Awake()
{
	// Show uses these handles without testing them, so the template has to set every one.
	D::Assert(resultText.Get() != nullptr && killerInfoObject.Get() != nullptr && killerNameText.Get() != nullptr &&
	              usedWeaponObject.Get() != nullptr && usedWeaponText.Get() != nullptr && timeText.Get() != nullptr &&
	              chestsText.Get() != nullptr && damageDealtText.Get() != nullptr &&
	              damageReceivedText.Get() != nullptr && killedMonstersText.Get() != nullptr &&
	              killedPlayersText.Get() != nullptr,
	          "SummaryOverlay: the template leaves a label or an object unset");
	AScreen::Awake();
}

void SummaryOverlay::OnEnable()
{
	AScreen::OnEnable();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// Each of these four handles takes a raw pointer and the shared pointer from Resolve is
	// dropped at once, so the overlay does not keep a manager alive. The definitions are held by
	// shared pointer instead.
	statistics = container.Resolve<BattleStatisticsManager>().get();
	results = container.Resolve<MatchResultsManager>().get();
	players = container.Resolve<PlayersManager>().get();
	units = container.Resolve<UnitsManager>().get();
	defs = container.Resolve<Definitions>();
	// Must come last, since it reads all the members set above.
	Refresh();
}

std::optional<RaidKiller> SummaryOverlay::FindKiller() const
{
	const PlayersManager* playersManager = players.Get();
	const UnitsManager* raidUnits = units.Get();
	// The fatal damage is tested here because its source is read right after.
	if (playersManager == nullptr || raidUnits == nullptr || !playersManager->FatalLocalPlayerDamage().has_value())
	{
		return std::nullopt;
	}
	// The hit's source may have left the raid since: only a unit still standing is read, found by address.
	const NetworkEntity* source = playersManager->FatalLocalPlayerDamage()->Source;
	const std::vector<Unit*>& standing = raidUnits->Units();
	// Both sides are compared as NetworkEntity pointers. The source pointer is not dereferenced:
	// the killer's data is read through the matching list entry, and a null source matches no
	// unit.
	const auto found =
		std::ranges::find_if(standing, [source](const Unit* unit)
	                         { return source != nullptr && static_cast<const NetworkEntity*>(unit) == source; });
	if (found == standing.end())
	{
		return std::nullopt;
	}
	const Unit& killer = **found;
	// The strings are copied, so the result does not depend on the unit staying in the raid. Both
	// weapon ids are taken because the damage type that picks one is applied later, in
	// MakeSummaryTexts.
	return RaidKiller{killer.UnitType(), killer.NickName, killer.def != nullptr ? killer.def->Id : std::string(),
	                  RangeWeaponId(killer), MeleeWeaponId(killer)};
}

} // namespace Zarnok::UI
