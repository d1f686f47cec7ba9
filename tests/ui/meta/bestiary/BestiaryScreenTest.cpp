/*
 * Opens the bestiary through the flow controller and compares its cards, large view and part
 * counters with the player's shared-logic state. Parts are granted by command, either before
 * opening or while the screen is shown, and the tests check which changes an open screen picks up
 * at once. ExpectCard and ExpectSilhouette hold the common rule: an unexplored monster is locked
 * and drawn as a flat silhouette, an explored one is neither. Development-only behaviour is
 * switched by the application's flag, which the fixture lowers again after each test.
 */
#include "ui/meta/bestiary/BestiaryScreen.h"

#include "libs/utils/LayerInfo.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "platform/core/Application.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/BestiaryModule.h"
#include "tests/ui/meta/ProfileScreenFixture.h"
#include "ui/framework/widgets/UI3DImage.h"
#include "ui/framework/widgets/UI3DImageRenderer.h"
#include "ui/framework/widgets/UI3DImageRotator.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/bestiary/BestiaryTypes.h"
#include "ui/meta/bestiary/MonsterPartWidget.h"
#include "ui/meta/bestiary/MonsterPreviewSettingsConfig.h"
#include "ui/meta/bestiary/MonsterWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::math::Color;
using platform::math::Color32;

// Compared channel for channel, so a changed card or silhouette colour has to be changed here as
// well.
constexpr Color32 ExploredCard{0x24, 0x3A, 0x2E, 255};
constexpr Color32 UnexploredCard{0x1E, 0x2A, 0x3A, 255};
constexpr Color32 Silhouette{0x05, 0x08, 0x0C, 255};

// Turns a float colour into bytes, so that it can be compared exactly with the constants above
// without a tolerance.
Color32 Bytes(Color colour)
{
	return static_cast<Color32>(colour);
}

/// The bestiary from its shipped template, preview configurations and monster models over a new player
/// (development commands allowed, so tests can hand out parts), opened through the flow controller. Shipped
/// monsters: the bandit (3 badges), the zombie (5 claws) and the mutant (2 hearts), one part each.
class BestiaryScreenTest : public ProfileScreenFixture
{
protected:
	BestiaryScreenTest() : ProfileScreenFixture("BestiaryScreen", {"Configs", "Visuals", "Animations"}, true)
	{
		RegisterBestiaryTypes();
	}
	// The flag belongs to the current application and not to the fixture. Left on by one test, it
	// would break the release-build checks of the next.
	~BestiaryScreenTest() override { platform::core::Application::Current().SetDevelopmentBuild(false); }

	BestiaryScreen& Open() { return OpenWith<BestiaryScreen>(&FlowController::GoToBestiary); }
	// Grants parts by command instead of writing to the profile, so that an open screen gets the
	// chance to react.
	static void Give(const std::string& partId, int count)
	{
		SharedLogicCommand::ItemsRoutingModule::TryAddItem(M::ItemData{partId, count});
	}
	static std::string Name(const MonsterWidget& card) { return card.nameText->GetText(); }
	// The text comes with its markup: a count that falls short has the owned number in red, as in
	// "<color=red>1</color> / 3", while a full one is plain, as in "3 / 3".
	static std::string Count(const BestiaryScreen& screen, std::size_t index)
	{
		return screen.PartWidgets()[index]->countText->GetText();
	}

	/// Every renderer of the model drawn with the flat silhouette fill on the outlined layer, or none of them.
	static void ExpectSilhouette(platform::core::SceneObject* model, bool silhouette, const char* what)
	{
		SCOPED_TRACE(what);
		// A failed ASSERT leaves only this helper, not the calling test, so the caller's later
		// checks still run.
		ASSERT_NE(model, nullptr) << "the model is shown";
		const auto renderers = platform::render::Renderer::CollectInChildren(*model);
		ASSERT_FALSE(renderers.empty());
		for (platform::render::Renderer* renderer : renderers)
		{
			// Only one material's colour is compared below, so a renderer with a second material
			// would go partly unchecked.
			ASSERT_EQ(renderer->SharedMaterials().size(), 1u);
			// The check works both ways: with silhouette false, a renderer that kept the flat fill
			// or stayed on the outlined layer fails too.
			const bool filled = Bytes(renderer->SharedMaterial()->GetColor()) == Silhouette;
			EXPECT_EQ(filled, silhouette) << renderer->Object().Name();
			EXPECT_EQ(renderer->Object().Layer() == Zarnok::LayerInfo::OutlinedObject().index, silhouette)
				<< renderer->Object().Name();
		}
	}
	// The explored state has to agree in four places: the card's own flag, the lock, the
	// background colour and the model's look.
	static void ExpectCard(const MonsterWidget& card, bool explored)
	{
		SCOPED_TRACE(Name(card));
		EXPECT_EQ(card.Explored(), explored);
		EXPECT_EQ(card.lockObject->ActiveSelf(), !explored);
		EXPECT_EQ(Bytes(card.backgroundImage->GetColor()), explored ? ExploredCard : UnexploredCard);
		ExpectSilhouette(card.Model(), !explored, "the card's model");
	}
};

TEST_F(BestiaryScreenTest, ANewPlayerSeesEveryMonsterInTheBestiaryAsASilhouetteWithALock)
{
	BestiaryScreen& screen = Open();
	ASSERT_EQ(screen.Widgets().size(), 3u) << "the player's own unit is not in the bestiary";
	// The expected order of the cards, which is checked against their sibling order in the list as
	// well.
	const char* names[] = {"Bandit", "Zombie", "Mutant"};
	for (std::size_t index = 0; index < 3; ++index)
	{
		const MonsterWidget& card = *screen.Widgets()[index];
		EXPECT_EQ(Name(card), names[index]);
		EXPECT_EQ(card.GetTransform().SiblingIndex(), static_cast<int>(index));
		ExpectCard(card, false);
		EXPECT_EQ(card.selectionObject->ActiveSelf(), index == 0) << "the first card is selected";
		EXPECT_FALSE(card.newObject->ActiveSelf());
		EXPECT_FALSE(card.allPartsObject->ActiveSelf());
	}
	EXPECT_EQ(screen.SelectedWidget(), screen.Widgets()[0]);
	ExpectSilhouette(screen.LargeModel(), true, "the large view");
	EXPECT_TRUE(screen.lockObject->ActiveSelf());
	EXPECT_FALSE(screen.Rotator()->Enabled()) << "an unexplored monster does not turn";
	EXPECT_TRUE(screen.unexploredDescriptionState->ActiveSelf());
	EXPECT_FALSE(screen.exploredDescriptionState->ActiveSelf());
	EXPECT_EQ(screen.monsterNameText->GetText(), "Bandit");
	EXPECT_EQ(screen.habitatsText->GetText(), "Outskirts, Factory");
	ASSERT_EQ(screen.PartWidgets().size(), 1u);
	EXPECT_EQ(Count(screen, 0), "<color=red>0</color> / 3");
	EXPECT_TRUE(screen.infoState->ActiveSelf());
	EXPECT_FALSE(screen.allPartsCollectedState->ActiveSelf());
}

TEST_F(BestiaryScreenTest, AMonsterHoldsItsDefaultFirearmAndOneWithoutAFirearmHoldsNothing)
{
	BestiaryScreen& screen = Open();
	// Model() is used without a null check, so this suits only cards whose model has loaded.
	const auto weaponOf = [](const MonsterWidget& card)
	{ return card.Model()->GetComponent<Zarnok::UnitVisuals>()->CurrentWeaponView(); };
	EXPECT_NE(weaponOf(*screen.Widgets()[0]), nullptr) << "the bandit carries its rifle";
	EXPECT_EQ(weaponOf(*screen.Widgets()[1]), nullptr) << "the zombie has no firearm row";
	EXPECT_EQ(weaponOf(*screen.Widgets()[2]), nullptr);
	EXPECT_NE(screen.LargeModel()->GetComponent<Zarnok::UnitVisuals>()->CurrentWeaponView(), nullptr);
	// The renderers are collected from the model's children too, so a rifle attached below it that
	// kept its own material would fail here.
	ExpectSilhouette(screen.Widgets()[0]->Model(), true, "the rifle is part of the silhouette");
}

TEST_F(BestiaryScreenTest, LootingAPartOfTheSelectedMonsterTurnsItExploredAtOnceAndCountsTowardsCompletion)
{
	// Opened before the first part is given, so everything checked below has to arrive through
	// updates of the open screen.
	BestiaryScreen& screen = Open();
	Give("MonsterPart_BanditBadge", 1);
	const MonsterWidget& bandit = *screen.Widgets()[0];
	ExpectCard(bandit, true);
	ExpectSilhouette(screen.LargeModel(), false, "the large view");
	EXPECT_FALSE(screen.lockObject->ActiveSelf());
	EXPECT_TRUE(screen.Rotator()->Enabled());
	EXPECT_TRUE(screen.exploredDescriptionState->ActiveSelf());
	EXPECT_FALSE(screen.unexploredDescriptionState->ActiveSelf());
	EXPECT_EQ(screen.descriptionText->GetText(), "The bandit of the wasteland.");
	EXPECT_EQ(Count(screen, 0), "<color=red>1</color> / 3");
	EXPECT_TRUE(bandit.newObject->ActiveSelf()) << "a newly explored monster is new";

	Give("MonsterPart_ZombieClaw", 1);
	ExpectCard(*screen.Widgets()[1], false); // a part of another monster leaves the open screen as it is

	// 1 + 2 reaches the 3 badges needed: the count loses its red markup and the completed state
	// replaces the info state.
	Give("MonsterPart_BanditBadge", 2);
	EXPECT_EQ(Count(screen, 0), "3 / 3");
	EXPECT_TRUE(screen.allPartsCollectedState->ActiveSelf());
	EXPECT_FALSE(screen.infoState->ActiveSelf());
	EXPECT_TRUE(bandit.allPartsObject->ActiveSelf());

	// Takes one badge away, 3 to 2. The rebuild reads the whole profile again and so also picks up
	// the claw given earlier.
	SharedLogicCommand::ItemsRoutingModule::DebugRemoveItem(std::string("MonsterPart_BanditBadge"));
	EXPECT_EQ(Count(screen, 0), "<color=red>2</color> / 3") << "a removed part rebuilds the screen";
	ExpectCard(*screen.Widgets()[1], true); // and the other cards with it
}

TEST_F(BestiaryScreenTest, SelectingANewMonsterMarksItSeenOnceAndShowsItsParts)
{
	// Given before opening. The screen opens with the first card selected, so the zombie and the
	// mutant are still marked new when their cards are pressed.
	Give("MonsterPart_ZombieClaw", 2);
	Give("MonsterPart_MutantHeart", 2);
	auto& bestiary = world.Module<M::BestiaryModule>();
	ASSERT_TRUE(bestiary.IsNew("Unit_Zombie"));
	BestiaryScreen& screen = Open();
	MonsterWidget& zombie = *screen.Widgets()[1];
	EXPECT_TRUE(zombie.newObject->ActiveSelf());
	EXPECT_TRUE(screen.Widgets()[2]->allPartsObject->ActiveSelf()) << "both hearts";
	// Taken after the grants and the opening, so that only commands sent by the presses below are
	// counted.
	const int32_t start = world.Commands();

	zombie.button->Press();
	EXPECT_EQ(world.Commands(), start + 1) << "one SetItemSeen";
	EXPECT_FALSE(bestiary.IsNew("Unit_Zombie"));
	EXPECT_FALSE(zombie.newObject->ActiveSelf());
	EXPECT_EQ(screen.SelectedWidget(), &zombie);
	EXPECT_TRUE(zombie.selectionObject->ActiveSelf());
	EXPECT_FALSE(screen.Widgets()[0]->selectionObject->ActiveSelf());
	EXPECT_EQ(screen.monsterNameText->GetText(), "Zombie");
	EXPECT_EQ(screen.habitatsText->GetText(), "Training ground, Outskirts, Factory");
	EXPECT_EQ(Count(screen, 0), "<color=red>2</color> / 5");

	zombie.button->Press();
	EXPECT_EQ(world.Commands(), start + 1) << "a seen monster sends nothing";
	// The mutant is new as well, through its two hearts, so its first press sends a command of its
	// own.
	screen.Widgets()[2]->button->Press();
	EXPECT_EQ(world.Commands(), start + 2);
	EXPECT_EQ(Count(screen, 0), "2 / 2");
}

TEST_F(BestiaryScreenTest, APartCounterAddsAPartOnlyInADevelopmentBuild)
{
	BestiaryScreen& screen = Open();
	const int32_t start = world.Commands();
	screen.PartWidgets()[0]->button->Press();
	EXPECT_EQ(world.Commands(), start) << "a release build grants nothing";

	// The flag changes while the screen stays open and the same button is pressed again, so it has
	// to be read at the press and not when the screen is built.
	platform::core::Application::Current().SetDevelopmentBuild(true);
	screen.PartWidgets()[0]->button->Press();
	EXPECT_EQ(world.Commands(), start + 1);
	EXPECT_EQ(Count(screen, 0), "<color=red>1</color> / 3");
	ExpectCard(*screen.Widgets()[0], true);
}

TEST_F(BestiaryScreenTest, TheAKeyShowsEveryMonsterExploredOnlyInADevelopmentBuild)
{
	// Created before the screen opens and kept for the whole test, so the key events queued below
	// have an input system to pass through.
	platform::input::InputSystem input;
	BestiaryScreen& screen = Open();
	// Key down and key up get a frame each, so the next call counts as a new press and not as a
	// key still held.
	const auto pressA = [&]
	{
		input.QueueEvent(platform::input::KeyEvent{platform::input::Key::A, true});
		app.Step();
		input.QueueEvent(platform::input::KeyEvent{platform::input::Key::A, false});
		app.Step();
	};
	pressA();
	EXPECT_FALSE(screen.AllExplored()) << "release build";
	ExpectCard(*screen.Widgets()[2], false);

	platform::core::Application::Current().SetDevelopmentBuild(true);
	// Selects the third card, because a selection that was reset to the first card by the rebuild
	// would otherwise go unnoticed.
	screen.Widgets()[2]->button->Press();
	pressA();
	EXPECT_TRUE(screen.AllExplored());
	for (const MonsterWidget* card : screen.Widgets())
	{
		ExpectCard(*card, true);
	}
	EXPECT_EQ(screen.SelectedWidget(), screen.Widgets()[2]) << "the selection stays";
	ExpectSilhouette(screen.LargeModel(), false, "the large view");
	EXPECT_TRUE(screen.exploredDescriptionState->ActiveSelf());
	// A second press switches the view back. The player never looted a heart, so the mutant is a
	// silhouette again.
	pressA();
	ExpectCard(*screen.Widgets()[2], false);
}

TEST_F(BestiaryScreenTest, AVisualsIdThatIsNoPlainNameLoadsNoModel)
{
	// A model file reachable through a sub-folder: only the name check keeps a pushed id from naming it.
	std::filesystem::create_directories(scratch.Path() / "Visuals" / "Units" / "pushed");
	std::filesystem::copy_file(scratch.Path() / "Visuals" / "Units" / "bandit.json",
	                           scratch.Path() / "Visuals" / "Units" / "pushed" / "bandit.json");
	// Each case pairs an id with whether a model should appear. "../Units/bandit" leads back to
	// the existing bandit file, so a missing file cannot explain the refusal. The plain name comes
	// last and shows that loading still works after the refused ids.
	const struct
	{
		const char* visuals;
		bool shown;
	} cases[] = {{"pushed/bandit", false}, {"../Units/bandit", false}, {"", false}, {"bandit", true}};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.visuals);
		// This row is the bandit, shown on the first card. It is changed before Open because the
		// models are made when the screen is shown, and the Close at the end of the loop destroys
		// them, so each case loads afresh.
		world.definitions->UnitDefs[1].Visuals = entry.visuals;
		BestiaryScreen& screen = Open();
		EXPECT_EQ(Name(*screen.Widgets()[0]), "Bandit") << "the card is still there";
		EXPECT_EQ(screen.Widgets()[0]->Model() != nullptr, entry.shown);
		EXPECT_EQ(screen.LargeModel() != nullptr, entry.shown);
		EXPECT_NE(screen.Widgets()[1]->Model(), nullptr) << "the other monsters keep their models";
		Close();
	}
}

TEST_F(BestiaryScreenTest, ThePreviewsTakeTheirFramingFromTheConfigurations)
{
	BestiaryScreen& screen = Open();
	// Frames run before the previews are read, as the checks below expect them to be initialised
	// with their settings applied.
	app.Step();
	app.Step();
	const PreviewSettings card = screen.Widgets()[2]->Preview()->Settings();
	EXPECT_FLOAT_EQ(card.cameraDistance, 3.1f) << "the mutant's card";
	EXPECT_FLOAT_EQ(card.cameraRotationAngle, 160.0f);
	EXPECT_EQ(Bytes(card.backgroundColor), (Color32{0x2B, 0x3A, 0x4E, 255}));
	// The large view has framing of its own, separate from the cards: another distance and another
	// backdrop.
	const PreviewSettings large = screen.LargeView()->Settings();
	EXPECT_FLOAT_EQ(large.cameraDistance, 3.9f) << "the bandit in the large view";
	EXPECT_EQ(Bytes(large.backgroundColor), (Color32{0x22, 0x30, 0x3F, 255}));
	EXPECT_TRUE(screen.Widgets()[0]->Preview()->Initialized());
	EXPECT_EQ(screen.Widgets()[0]->Preview()->RenderObject(), screen.Widgets()[0]->Model());

	// Asks the configuration directly to show its fallback: an unknown unit gets an empty unitId
	// and default-built settings instead of an error.
	const auto config = platform::core::ConfigAssets::Load<MonsterPreviewSettingsConfig>(
		"Configs/MonsterBestiaryPreviewSettingsConfig");
	ASSERT_NE(config, nullptr);
	EXPECT_EQ(config->GetSettings("Unit_Zombie").unitId, "Unit_Zombie");
	const MonsterPreviewSettings missing = config->GetSettings("Unit_Nobody");
	EXPECT_EQ(missing.unitId, "");
	EXPECT_FLOAT_EQ(missing.settings.cameraDistance, PreviewSettings{}.cameraDistance) << "default framing";
	EXPECT_EQ(Bytes(missing.settings.backgroundColor), Bytes(PreviewSettings{}.backgroundColor));
}

TEST_F(BestiaryScreenTest, ClosingTheScreenDestroysTheModelsItMade)
{
	BestiaryScreen& screen = Open();
	app.Step();
	// Handles are kept because a raw pointer would dangle once its object is destroyed, whereas
	// Get() then returns null.
	std::vector<platform::core::Handle<platform::core::SceneObject>> models;
	for (const MonsterWidget* card : screen.Widgets())
	{
		models.emplace_back(card->Model());
	}
	// The large view has a model of its own, so four objects are followed: three from the cards
	// and this one.
	models.emplace_back(screen.LargeModel());
	Close();
	// Gives the destruction a frame to finish before the handles are read.
	app.Step();
	for (const auto& model : models)
	{
		EXPECT_EQ(model.Get(), nullptr);
	}
	// The result is dropped and the first reference used again, which relies on reopening showing
	// the same screen object and not a new one.
	Open();
	EXPECT_EQ(screen.Widgets().size(), 3u) << "shown again, the same cards";
	ExpectCard(*screen.Widgets()[0], false);
}

} // namespace
} // namespace Zarnok::UI::testing
