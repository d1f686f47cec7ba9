/*
 * Arms a spawned hero with chosen weapons and ammunition and checks that the reloading widget's
 * texts, colours and bars follow. The fixture builds the widget from separate parts, and Arm sets
 * the reserve and magazine through the host, so changes reach the widget by the game's own events.
 * The later tests count event handlers before the widget exists and again after weapon changes,
 * disabling and despawning, to prove that each subscription is given back. Tests that compare
 * counts must therefore take their baseline before calling MakeWidget.
 */
#include "ui/match/overlays/ReloadingWidget.h"

#include "match/combat/AmmoReserve.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/ui/match/overlays/HudRaid.h"
#include "ui/framework/toolkit/ImageBar.h"
#include "ui/meta/TextColorsDesignsContainer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace OverlaysTest
{
namespace
{

using platform::math::Color;
using UI::ControlsOverlay::ReloadingWidget;
using Zarnok::AmmoType;
using Zarnok::Weapon;

constexpr const char* Pistol = "Weapon_Pistol_Glock_Loot_1";
constexpr const char* Shotgun = "Weapon_Shotgun_Loot_1";
constexpr const char* Smg = "Weapon_Smg_MP5_Loot_1";

class ReloadingWidgetTest : public HudRaid
{
protected:
	// Reads the expected colours from the shared designs instead of fixing them here. The two must
	// differ, since otherwise a text in the wrong colour would still pass.
	void SetUp() override
	{
		HudRaid::SetUp();
		const auto designs =
			DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::UI::TextColorsDesignsContainer>();
		ASSERT_NE(designs, nullptr);
		ammoColor = designs->GetByIdOrDefault(Zarnok::UI::TextColorId::Ammo)->Color();
		errorColor = designs->GetByIdOrDefault(Zarnok::UI::TextColorId::Error)->Color();
		ASSERT_NE(ammoColor, errorColor);
	}

	// Wires up the parts inside the callback given to AddActive. The tests expect the widget to
	// follow the hero as soon as this returns, so a handler baseline has to be taken earlier.
	void MakeWidget()
	{
		widget =
			&AddActive<ReloadingWidget>("Reloading",
		                                [this](ReloadingWidget& made)
		                                {
											made.backImage = &Part<platform::ui::Image>("Back");
											made.iconImage = &Part<platform::ui::Image>("Icon");
											made.frameImage = &Part<platform::ui::Image>("Frame");
											made.magazineBar = &MakeBar("Magazine", magazineFill);
											made.reloadBar = &MakeBar("Reload", reloadFill);
											made.magazineAmmoText = &Part<platform::ui::Text>("MagazineAmmo");
											made.totalAmmoText = &Part<platform::ui::Text>("TotalAmmo");
											for (const char* name : {"TotalAmmoIcon", "TotalAmmoLine"})
											{
												// TotalAmmoGraphicsColor reads entries 0 and 1 of
												// this list, so both names are needed.
												made.totalAmmoGraphics.emplace_back(&Part<platform::ui::Image>(name));
											}
										});
	}
	// Puts the bar and its fill image on the same object and hands the image back through fill, so
	// that a test can read the fill amount directly.
	OlvernLib::UI::ImageBar& MakeBar(const std::string& name, platform::ui::Image*& fill)
	{
		auto& bar = Part<OlvernLib::UI::ImageBar>(name);
		fill = &bar.Object().AddComponent<platform::ui::Image>();
		bar.SetForegroundImage(fill);
		return bar;
	}
	void SetEnabled(bool enabled) { widget->Object().SetActive(enabled); }

	/// Arms the hero with weaponId, magazine rounds in it and reserve rounds of its type.
	Weapon& Arm(const char* weaponId, int32_t magazine, int32_t reserve)
	{
		// The Find result is dereferenced at once, so weaponId has to be a key of the range weapon
		// definitions.
		const AmmoType type = (*room.Definitions().RangeWeaponDefDict.Find(weaponId))->AmmoType;
		// The reserve goes in before the weapon, so a widget that reacts to the weapon change
		// already finds the new total.
		Host().Ammo().Set(type, reserve);
		Host().SetWeaponLocally({weaponId, 1, 1.0f, {}, {}, 0, magazine}, -1);
		return *Host().CurrentWeapon();
	}

	bool NoAmmoLook() const
	{
		// All three images must match. This is not the opposite of AnyAmmoLook: with only some
		// images recoloured both return false, so tests that check both also catch a half-finished
		// change.
		return widget->iconImage->GetColor() == widget->iconColorNoAmmo &&
		       widget->frameImage->GetColor() == widget->frameColorNoAmmo &&
		       widget->backImage->GetColor() == widget->backColorNoAmmo;
	}
	bool AnyAmmoLook() const
	{
		return widget->iconImage->GetColor() == widget->iconColorAnyAmmo &&
		       widget->frameImage->GetColor() == widget->frameColorAnyAmmo &&
		       widget->backImage->GetColor() == widget->backColorAnyAmmo;
	}
	Color TotalAmmoGraphicsColor() const
	{
		const Color first = widget->totalAmmoGraphics[0]->GetColor();
		// A mismatch is recorded with EXPECT because ASSERT returns without a value and cannot be
		// used in a function that returns a colour.
		EXPECT_EQ(widget->totalAmmoGraphics[1]->GetColor(), first);
		return first;
	}
	/// Handlers on the weapon's five events that the widget follows.
	static std::array<std::size_t, 5> HandlerCounts(const Weapon& weapon)
	{
		// The order is magazine, start, update, complete, aborted. Arrays compare element by
		// element, so one leaked handler on any event fails the comparison.
		return {weapon.OnMagazineAmmoChanged.Count(), weapon.OnReloadStart.Count(), weapon.OnReloadUpdate.Count(),
		        weapon.OnReloadComplete.Count(), weapon.OnReloadAborted.Count()};
	}

	// Null until MakeWidget runs, as are the two fill images below.
	ReloadingWidget* widget = nullptr;
	platform::ui::Image* magazineFill = nullptr;
	platform::ui::Image* reloadFill = nullptr;
	Color ammoColor;
	Color errorColor;
};

TEST_F(ReloadingWidgetTest, TextsAndColoursShowMagazineAndReserve)
{
	struct Case
	{
		int32_t magazine;
		int32_t reserve;
		bool magazineIsError;
		bool reserveIsError;
		bool noAmmo;
	};
	// Each text's colour depends on its own number, while the no-ammo look needs both to be zero.
	// With 0 in the magazine and 30 in reserve the magazine text is in the error colour but the
	// images keep the ordinary look; 0 and 0 switches them.
	const Case cases[] = {
		{0, 30, true, false, false},
		{0, 0, true, true, true},
		{5, 0, false, true, false},
		{12, 30, false, false, false},
	};
	ASSERT_TRUE(SpawnHero());
	MakeWidget();
	// One widget serves all the rows, so each row also proves that the one before it was undone:
	// {5, 0} must bring back the ordinary look after {0, 0}.
	for (const Case& item : cases)
	{
		SCOPED_TRACE(std::to_string(item.magazine) + " in the magazine, " + std::to_string(item.reserve) +
		             " in reserve");
		const Weapon& weapon = Arm(Pistol, item.magazine, item.reserve);
		EXPECT_EQ(widget->magazineAmmoText->GetText(), std::to_string(item.magazine));
		EXPECT_EQ(widget->totalAmmoText->GetText(), std::to_string(item.reserve));
		EXPECT_EQ(widget->magazineAmmoText->GetColor(), item.magazineIsError ? errorColor : ammoColor);
		EXPECT_EQ(TotalAmmoGraphicsColor(), item.reserveIsError ? errorColor : ammoColor);
		EXPECT_EQ(NoAmmoLook(), item.noAmmo);
		EXPECT_EQ(AnyAmmoLook(), !item.noAmmo);
		EXPECT_FLOAT_EQ(magazineFill->FillAmount(), weapon.NormalizedMagazine());
	}
}

TEST_F(ReloadingWidgetTest, PickingUpAmmunitionOfTheWeaponsTypeRestoresTheLookAtOnceAndAnotherTypeChangesNothing)
{
	ASSERT_TRUE(SpawnHero());
	MakeWidget();
	const Weapon& pistol = Arm(Pistol, 0, 0);
	ASSERT_TRUE(NoAmmoLook());
	// Picks a type that is sure to differ from the pistol's: Shotgun, or Rifle if the pistol
	// itself used Shotgun.
	const AmmoType other = pistol.Def()->AmmoType == AmmoType::Shotgun ? AmmoType::Rifle : AmmoType::Shotgun;
	Host().GainTotalAmmo(other, 10);
	EXPECT_TRUE(NoAmmoLook());
	EXPECT_EQ(widget->totalAmmoText->GetText(), "0");

	// The reserve goes from 0 to 10 while the magazine stays at 0. That is enough to end the
	// no-ammo look, and no frame is run in between, so the change has to arrive with the event.
	Host().GainTotalAmmo(pistol.Def()->AmmoType, 10);
	EXPECT_TRUE(AnyAmmoLook());
	EXPECT_EQ(widget->totalAmmoText->GetText(), "10");
	EXPECT_EQ(TotalAmmoGraphicsColor(), ammoColor);
	EXPECT_EQ(widget->magazineAmmoText->GetColor(), errorColor) << "the magazine is still empty";
}

TEST_F(ReloadingWidgetTest, TheReloadBarShowsAndFollowsTheReloadAndHidesWhenItIsAborted)
{
	ASSERT_TRUE(SpawnHero());
	MakeWidget();
	// An empty magazine with 30 rounds in reserve gives the reload both room and rounds.
	Weapon& pistol = Arm(Pistol, 0, 30);
	EXPECT_FALSE(widget->reloadBar->Object().ActiveSelf()) << "no reload running";
	pistol.Reload();
	ASSERT_TRUE(pistol.Reloading());
	EXPECT_TRUE(widget->reloadBar->Object().ActiveSelf());
	std::vector<float> fills;
	// The loop condition would end the loop quietly if the reload finished early, so the assertion
	// inside it and the size check after it make sure that three fills were really compared.
	for (int frame = 0; frame < 3 && pistol.Reloading(); ++frame)
	{
		Frames(1);
		ASSERT_TRUE(pistol.Reloading()) << "the reload outlasts three frames";
		EXPECT_FLOAT_EQ(reloadFill->FillAmount(), pistol.NormalizedReloadingProgress()) << "frame " << frame;
		fills.push_back(reloadFill->FillAmount());
	}
	ASSERT_EQ(fills.size(), 3u);
	EXPECT_LT(fills.front(), fills.back()) << "the bar fills with the progress";
	// The reload is still running here. No frame follows the abort, so the bar has to hide on the
	// abort event itself.
	pistol.AbortReload();
	EXPECT_FALSE(widget->reloadBar->Object().ActiveSelf());
}

TEST_F(ReloadingWidgetTest, AfterWeaponChangesOnlyTheCurrentWeaponReachesTheWidgetAndAfterDisableNone)
{
	ASSERT_TRUE(SpawnHero());
	Weapon& shipped = *Host().CurrentWeapon();
	// The host may follow its current weapon too, so its own handlers are counted before the
	// widget exists. The widget is then expected to add exactly one to each of the five events.
	const std::array<std::size_t, 5> hostOnly = HandlerCounts(shipped);
	const std::size_t hostHandlers = Host().OnWeaponChanged.Count() + Host().onAmmoTotalChanged.Count();
	MakeWidget();
	EXPECT_EQ(widget->Hero(), &Hero());
	const std::array<std::size_t, 5> followed = {hostOnly[0] + 1, hostOnly[1] + 1, hostOnly[2] + 1, hostOnly[3] + 1,
	                                             hostOnly[4] + 1};
	EXPECT_EQ(HandlerCounts(shipped), followed);

	// Within one frame, so that every replaced weapon still lives.
	std::vector<Weapon*> replaced = {&shipped};
	// The list ends up as the shipped weapon, shotgun, SMG and pistol. The pistol is then taken
	// off as the current one, which leaves three replaced weapons whose counts must all be zero,
	// the host's handlers included.
	for (const char* weaponId : {Shotgun, Smg, Pistol})
	{
		replaced.push_back(&Arm(weaponId, 3, 7));
	}
	Weapon& current = *replaced.back();
	replaced.pop_back();
	for (const Weapon* weapon : replaced)
	{
		EXPECT_EQ(HandlerCounts(*weapon), (std::array<std::size_t, 5>{})) << weapon->Object().Name();
	}
	EXPECT_EQ(HandlerCounts(current), followed);
	EXPECT_EQ(widget->magazineAmmoText->GetText(), "3");

	SetEnabled(false);
	EXPECT_EQ(HandlerCounts(current), hostOnly);
	EXPECT_EQ(Host().OnWeaponChanged.Count() + Host().onAmmoTotalChanged.Count(), hostHandlers);
	// Armed while the widget is disabled, so the text must stay at "3". After enabling it reads
	// "1", which shows that enabling refreshes the view as well as subscribing again.
	Arm(Shotgun, 1, 0);
	EXPECT_EQ(widget->magazineAmmoText->GetText(), "3") << "a disabled widget hears nothing";
	SetEnabled(true);
	EXPECT_EQ(widget->magazineAmmoText->GetText(), "1") << "the hero's weapon shown again on enable";
	EXPECT_EQ(HandlerCounts(*Host().CurrentWeapon()), followed);
}

TEST_F(ReloadingWidgetTest, DisablingAfterTheHeroDespawnedLeavesNothingSubscribed)
{
	ASSERT_TRUE(SpawnHero());
	auto& reference = Players().LocalControlledUnitReference();
	// The sum covers assigning and unassigning. The widget adds one handler to each, hence the two
	// more expected below.
	const std::size_t referenceHandlers = reference.onAssigned.Count() + reference.onUnassigned.Count();
	MakeWidget();
	EXPECT_EQ(reference.onAssigned.Count() + reference.onUnassigned.Count(), referenceHandlers + 2);
	// Despawning clears the widget's hero while the widget stays enabled. Disabling it afterwards
	// must still release the reference, although there is no hero left to unsubscribe from.
	DespawnHero();
	EXPECT_EQ(widget->Hero(), nullptr);
	SetEnabled(false);
	EXPECT_EQ(reference.onAssigned.Count() + reference.onUnassigned.Count(), referenceHandlers);
}

} // namespace
} // namespace OverlaysTest
