// The end-of-raid summary: its texts from the shipped definitions and localisation for each way a raid ends, and
// the overlay from its shipped template on the game's screen manager: the labels, the colours, the sound, the
// killer block and a nickname that is never markup.
#include "ui/match/summary/SummaryOverlay.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/definitions/LocalizationData.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/ui/match/controls/ControlsTestSupport.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/match/summary/SummaryComponentTypes.h"
#include "ui/match/summary/SummaryTexts.h"
#include "ui/meta/FlowController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace SummaryTest
{
namespace
{

using Zarnok::UI::MakeSummaryTexts;
using Zarnok::UI::RaidKiller;
using Zarnok::UI::RaidSummaryStatistics;
using Zarnok::UI::SummaryOverlay;
using Zarnok::UI::SummaryTexts;
using ZarnokProtocol::DamageSourceType;
using ZarnokProtocol::UnitAssignmentType;

// Uses the folder named by the environment variable or, when it is not set, the current directory,
// which gives "./data".
std::filesystem::path DataFolder()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

/// The shipped definitions and English texts.
class SummaryTextsTest : public ::testing::Test
{
protected:
	// Passes on the fixture's definitions and texts, so a test states just how the raid ended.
	// Statistics left out are value-initialised.
	SummaryTexts Make(bool extracted, const std::optional<RaidKiller>& killer, DamageSourceType source,
	                  const RaidSummaryStatistics& statistics = {}) const
	{
		return MakeSummaryTexts(extracted, killer, source, statistics, definitions, texts.get());
	}

	// Declared before texts because members are initialised in the order of declaration and texts
	// is created with these preferences.
	platform::core::Preferences preferences;
	Zarnok::Definitions definitions =
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(DataFolder() / "Definitions");
	std::shared_ptr<TavrikLib::Localization::ILocalization> texts =
		TavrikLib::Localization::LocalizationData::Create<TavrikLib::Localization::ZarnokLocalizationData>(
			TavrikLib::Localization::LocalizationData::LoadRows(DataFolder() / "Localization" / "Localization.json"),
			preferences, platform::core::SystemLanguage::English);
};

TEST_F(SummaryTextsTest, TheOutcomeTheKillerAndTheWeaponFollowHowTheRaidEnded)
{
	// The nickname contains markup on purpose: the texts must carry it unchanged and mark it as
	// user text, which leaves the escaping to the overlay.
	const RaidKiller bot{UnitAssignmentType::BotPlayer, "<b>Rook</b>", "Unit_Player", "Weapon_Pistol_Glock_Shop",
	                     "Melee_Knife"};
	// A mob has no nickname, so its name has to come from its unit id: "Unit_Zombie" is shown as
	// the localised "Zombie" and does not count as user text.
	const RaidKiller zombie{UnitAssignmentType::Mob, "", "Unit_Zombie", "", ""};
	struct Case
	{
		const char* name;
		bool extracted;
		std::optional<RaidKiller> killer;
		DamageSourceType source;
		std::string result;
		bool showsKiller;
		std::string killerName;
		bool userText;
		bool showsWeapon;
		std::string weapon;
	};
	// The damage source picks which of the killer's weapons is named: a melee hit gives "Knife", a
	// ranged one "Glock", and no source gives none although the bot carries both. An extraction
	// hides the killer even when a fatal hit was stored.
	const Case cases[] = {
		{"extracted", true, std::nullopt, DamageSourceType::None, "Extracted", false, "", false, false, ""},
		{"extracted while a hit was stored", true, bot, DamageSourceType::RangeWeapon, "Extracted", false, "", false,
	     false, ""},
		{"the extermination, no source", false, std::nullopt, DamageSourceType::Extermination, "Killed in action",
	     false, "", false, false, ""},
		{"a mob's strike", false, zombie, DamageSourceType::MeleeWeapon, "Killed in action", true, "Zombie", false,
	     false, ""},
		{"a player's knife", false, bot, DamageSourceType::MeleeWeapon, "Killed in action", true, "<b>Rook</b>", true,
	     true, "Knife"},
		{"a player's gun", false, bot, DamageSourceType::RangeWeapon, "Killed in action", true, "<b>Rook</b>", true,
	     true, "Glock"},
		{"a player's hit of no weapon", false, bot, DamageSourceType::None, "Killed in action", true, "<b>Rook</b>",
	     true, false, ""},
	};
	for (const Case& expected : cases)
	{
		SCOPED_TRACE(expected.name);
		const SummaryTexts made = Make(expected.extracted, expected.killer, expected.source);
		EXPECT_EQ(made.Extracted, expected.extracted);
		EXPECT_EQ(made.Result, expected.result);
		EXPECT_EQ(made.ShowsKiller, expected.showsKiller);
		EXPECT_EQ(made.KillerName, expected.killerName);
		EXPECT_EQ(made.KillerNameIsUserText, expected.userText);
		EXPECT_EQ(made.ShowsWeapon, expected.showsWeapon);
		EXPECT_EQ(made.WeaponName, expected.weapon);
	}
}

TEST_F(SummaryTextsTest, StatisticsShowAsWholeNumbersAndTheTimeAsMinutesOrHours)
{
	// Hours appear from 3600 seconds on, so 3599 is still "59:59". 3725 is 3600 + 2 * 60 + 5 and
	// gives "1:02:05", with minutes padded once hours are shown. A negative time shows as zero.
	const struct
	{
		int32_t seconds;
		const char* shown;
	} times[] = {{0, "0:00"},       {59, "0:59"},      {125, "2:05"}, {3599, "59:59"},
	             {3600, "1:00:00"}, {3725, "1:02:05"}, {-4, "0:00"}};
	for (const auto& time : times)
	{
		EXPECT_EQ(Zarnok::UI::FormatRaidTime(time.seconds), time.shown) << time.seconds;
	}
	// The values are seconds, monsters, players, chests, damage dealt and damage received. Damage
	// is cut and not rounded: 1234 hundredths is 12.34 and shows "12", and 99 is 0.99 and shows
	// "0".
	const SummaryTexts made = Make(false, std::nullopt, DamageSourceType::None, {3725, 4, 2, 3, 1234, 99});
	EXPECT_EQ(made.Time, "1:02:05");
	EXPECT_EQ(made.KilledMonsters, "4");
	EXPECT_EQ(made.KilledPlayers, "2");
	EXPECT_EQ(made.Chests, "3");
	EXPECT_EQ(made.DamageDealt, "12") << "hundredths shown whole";
	EXPECT_EQ(made.DamageReceived, "0");
}

/// The summary overlay shown through the flow controller from its shipped template, with no raid's managers in the
/// container, and the UI sounds on a recording mixer.
class SummaryOverlayTest : public Zarnok::UI::testing::ControlsFixture
{
protected:
	SummaryOverlayTest()
	{
		// The root is set before the sound groups and the template are loaded, since both are
		// found below the data folder.
		platform::core::Resources::SetRoot(DataFolder());
		// These types have to be known before the flow controller loads the overlay's template,
		// which uses them.
		Zarnok::UI::RegisterFrameworkTypes();
		Zarnok::UI::RegisterSummaryComponentTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		// ASSERT cannot be used in a constructor because it returns from the function, so a failed
		// load is recorded and the test goes on.
		EXPECT_TRUE(audio.LoadGroups("Sounds/UiSounds"));
		// The container holds none of a raid's managers, so failed lookups are expected while the
		// overlay opens.
		DependencyInjectionCore::ContainerHolder::Container().IgnoreResolveErrors = true;
		flow = &platform::core::SceneObject::Create("FlowController").AddComponent<Zarnok::UI::FlowController>();
		// The empty deleter makes this a pointer that does not own gui, so releasing the services
		// does not delete it.
		flow->SetServices(std::shared_ptr<Zarnok::UI::IGui>(gui, [](Zarnok::UI::IGui*) {}), nullptr, nullptr);
	}

	// Counts the "play " lines in the mixer's log that contain the group name. The log is not
	// cleared between steps, so the expected numbers add up over a whole test.
	long Played(std::string_view group) const
	{
		return std::count_if(backend->Log().begin(), backend->Log().end(),
		                     [group](const std::string& line)
		                     { return line.starts_with("play ") && line.find(group) != std::string::npos; });
	}

	// The AudioSystem below takes ownership through its unique_ptr, and this raw pointer stays
	// just for reading the log. It must be declared before audio, which is initialised from it,
	// and must not be deleted here.
	platform::audio::RecordingAudioBackend* backend = new platform::audio::RecordingAudioBackend();
	platform::audio::AudioSystem audio{std::unique_ptr<platform::audio::IAudioBackend>(backend), 1};
	Zarnok::UI::FlowController* flow = nullptr;
};

TEST_F(SummaryOverlayTest, TheTemplateShowsTheTextsInTheResultsColoursWithItsSoundAndTheNicknameAsPlainText)
{
	// The cast gives null both when no window was opened and when the window is of another type,
	// so the assertion covers both.
	auto* overlay = dynamic_cast<SummaryOverlay*>(flow->GoToSummaryWindow());
	ASSERT_NE(overlay, nullptr) << "the shipped template";
	EXPECT_EQ(flow->Current()->Name(), "ToSummaryOverlay");
	// With no raid results the overlay falls back to a death, and without localised texts the
	// label shows the key itself.
	EXPECT_EQ(overlay->resultText->GetText(), "EndGame/Dead") << "no results: a death, keys without texts";
	EXPECT_FALSE(overlay->killerInfoObject->ActiveSelf()) << "no fatal hit: no killer";
	EXPECT_EQ(overlay->timeText->GetText(), "0:00");
	EXPECT_EQ(Played("ui_raid_failure"), 1);
	// Makes sure that the colour loop below has images to check and that front() is valid later
	// on.
	ASSERT_EQ(overlay->resultSprites.size(), 2u);

	SummaryTexts death;
	death.Result = "Killed in action";
	death.ShowsKiller = true;
	death.KillerName = "<color=red>Rook</color>";
	death.KillerNameIsUserText = true;
	death.ShowsWeapon = true;
	death.WeaponName = "Knife";
	death.Time = "1:02:05";
	death.DamageDealt = "12";
	overlay->Show(death);
	EXPECT_TRUE(overlay->killerInfoObject->ActiveSelf());
	EXPECT_TRUE(overlay->usedWeaponObject->ActiveSelf());
	// Escaping matters only if the label parses markup. Were it a plain label, the escaped name
	// would show its escapes to the player, so the label's setting is checked first.
	ASSERT_TRUE(overlay->killerNameText->RichText()) << "the name's label parses markup, so the name is escaped";
	EXPECT_EQ(overlay->killerNameText->GetText(), platform::ui::EscapeRichText(death.KillerName));
	// Rules out an escape function that returns its input, with which the comparison above would
	// pass and prove nothing.
	EXPECT_NE(overlay->killerNameText->GetText(), death.KillerName);
	EXPECT_EQ(overlay->usedWeaponText->GetText(), "Knife");
	EXPECT_EQ(overlay->timeText->GetText(), "1:02:05");
	EXPECT_EQ(overlay->damageDealtText->GetText(), "12");
	EXPECT_EQ(overlay->resultText->GetColor(), overlay->killedColor);
	for (const auto& image : overlay->resultSprites)
	{
		// The images use the second colour of the pair and the result text the first, so each
		// result has two colours to check.
		EXPECT_EQ(image->GetColor(), overlay->killedColor2);
	}
	// Were the two colours equal, the check after the extraction could not tell whether the
	// overlay had recoloured the text.
	EXPECT_NE(overlay->killedColor, overlay->extractedColor);

	// A copy of the death, so the differences that follow come from the three fields changed here.
	// The overlay is shown again without being reopened, so the weapon block has to be hidden
	// actively.
	SummaryTexts mob = death;
	mob.KillerName = "<b>Zombie</b>";
	mob.KillerNameIsUserText = false;
	mob.ShowsWeapon = false;
	overlay->Show(mob);
	EXPECT_EQ(overlay->killerNameText->GetText(), "<b>Zombie</b>") << "a localised name goes as it is";
	EXPECT_FALSE(overlay->usedWeaponObject->ActiveSelf());

	SummaryTexts extraction;
	// Starts from empty texts instead of a copy, so ShowsKiller is at its default and the block
	// left visible by the mob's summary has to disappear.
	extraction.Extracted = true;
	extraction.Result = "Extracted";
	overlay->Show(extraction);
	EXPECT_FALSE(overlay->killerInfoObject->ActiveSelf());
	EXPECT_EQ(overlay->resultText->GetText(), "Extracted");
	EXPECT_EQ(overlay->resultText->GetColor(), overlay->extractedColor);
	EXPECT_EQ(overlay->resultSprites.front()->GetColor(), overlay->extractedColor2);
	EXPECT_EQ(Played("ui_raid_success"), 1);
	// The failure sound played on opening, for the death and for the mob, which makes three. The
	// extraction added none and played the success sound once.
	EXPECT_EQ(Played("ui_raid_failure"), 3);
}

} // namespace
} // namespace SummaryTest
