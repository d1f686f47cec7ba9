// The HUD's aid-kit widgets on the hero's peer: the kit's button shows the kits owned and, while one works, its
// progress, hidden with none and no use running; the healing bar shows only while a kit works.
#include "ui/match/overlays/SupplyWidget.h"

#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/ISupplyInventory.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/ui/match/overlays/HudRaid.h"
#include "ui/framework/toolkit/ImageBar.h"

#include <gtest/gtest.h>

#include <string>

namespace OverlaysTest
{
namespace
{

using Zarnok::UI::HealingProgressWidget;
using Zarnok::UI::SupplyWidget;

// An inventory with a single count for every supply id, which the tests set directly. Spend does
// not stop at zero, so spending with none left makes the count negative.
class CountedKits final : public Zarnok::ISupplyInventory
{
public:
	int32_t ChargesCount(const std::string& /*supplyId*/) const override { return count; }
	void Spend(const std::string& /*supplyId*/) override { --count; }
	int32_t count = 0;
};

class SupplyWidgetTest : public HudRaid
{
protected:
	void SetUp() override
	{
		HudRaid::SetUp();
		ASSERT_TRUE(SpawnHero());
		kit = Hero().GetComponent<Zarnok::AidKitSupply>();
		ASSERT_NE(kit, nullptr) << "every unit carries an aid kit";
		// The kit gets the address of the fixture's inventory, so a new count is visible to it
		// without another Initialize. Setting the count raises no event, though, which is why the
		// tests call RefreshView after changing it.
		kit->Initialize({&room.Definitions(), room.PeerAt(0).Vitality, &kits});
		Frames(1);
		supply = &AddActive<SupplyWidget>("Supply",
		                                  [this](SupplyWidget& made)
		                                  {
											  made._countText = &Part<platform::ui::Text>("Count");
											  made._progressBar = &MakeBar("Progress");
											  made._CanvasGroup =
												  &made.Object().AddComponent<platform::ui::CanvasGroup>();
										  });
		healing = &AddActive<HealingProgressWidget>("Healing",
		                                            [this](HealingProgressWidget& made)
		                                            {
														made._progressBar = &MakeBar("HealingBar");
														made._CanvasGroup =
															&made.Object().AddComponent<platform::ui::CanvasGroup>();
													});
	}

	// Adds the bar to the fill image's own object. The progress check relies on this when it
	// fetches the Image from the bar.
	OlvernLib::UI::ImageBar& MakeBar(const std::string& name)
	{
		platform::ui::Image& fill = Part<platform::ui::Image>(name + "Fill");
		fill.SetType(platform::ui::Image::Type::Filled);
		auto& bar = fill.Object().AddComponent<OlvernLib::UI::ImageBar>();
		bar.SetForegroundImage(&fill);
		return bar;
	}

	// The two widgets hide through the alpha of their canvas group and their objects stay active,
	// whereas the progress bar inside the kit button is switched on and off as an object.
	float SupplyAlpha() const { return supply->_CanvasGroup->Alpha(); }
	float HealingAlpha() const { return healing->_CanvasGroup->Alpha(); }
	bool ProgressShown() const { return supply->_progressBar->Object().ActiveSelf(); }

	CountedKits kits;
	Zarnok::AidKitSupply* kit = nullptr;
	SupplyWidget* supply = nullptr;
	HealingProgressWidget* healing = nullptr;
};

TEST_F(SupplyWidgetTest, TheKitButtonShowsItsCountAndProgressAndTheHealingBarOnlyWhileAKitWorks)
{
	// The widgets were made with a count of zero and no use running, so this is the state they
	// reach without any RefreshView call.
	EXPECT_EQ(SupplyAlpha(), 0.0f) << "no kit, no use: hidden";
	EXPECT_EQ(HealingAlpha(), 0.0f);

	kits.count = 2;
	supply->RefreshView();
	EXPECT_EQ(SupplyAlpha(), 1.0f);
	EXPECT_EQ(supply->_countText->GetText(), "2");
	EXPECT_FALSE(ProgressShown()) << "no use running";

	// A use: the progress follows the kit on the button and on the healing bar, and the button stays while the last
	// kit works even when it was spent at the start.
	Zarnok::VitalityComponent& vitality = *Hero().Vitality();
	// Half health gives the kit something to heal, so the use can start and keep working.
	vitality.SetCurrentHealth(vitality.MaxHealth() / 2);
	kits.count = 1;
	supply->RefreshView();
	kit->TryUse();
	ASSERT_TRUE(kit->EffectInProgress());
	// Runs long enough for the progress to leave zero, and the assertion after it makes sure that
	// the kit has not finished before the bars are checked.
	Frames(30);
	ASSERT_TRUE(kit->EffectInProgress());
	EXPECT_TRUE(ProgressShown());
	EXPECT_GT(kit->NormalizedEffectTime(), 0.0f);
	// The tolerance lets the bar differ slightly from the kit's current time, for instance when
	// the two are updated at different points of a frame.
	EXPECT_NEAR(
		static_cast<platform::ui::Image*>(supply->_progressBar->GetComponent<platform::ui::Image>())->FillAmount(),
		kit->NormalizedEffectTime(), 0.05f);
	EXPECT_EQ(HealingAlpha(), 1.0f);
	// With the count forced to zero, the running use is the one thing left that can keep the
	// button visible.
	kits.count = 0;
	supply->RefreshView();
	EXPECT_EQ(SupplyAlpha(), 1.0f) << "visible while the use runs";

	ASSERT_TRUE(room.Pump([this] { return !kit->EffectInProgress(); }, 0.02f, 600));
	// One more frame lets both widgets take in the end of the use before they are checked.
	Frames(1);
	EXPECT_EQ(HealingAlpha(), 0.0f);
	EXPECT_EQ(SupplyAlpha(), 0.0f) << "none left, no use: hidden";
	kits.count = 1;
	supply->RefreshView();
	EXPECT_EQ(SupplyAlpha(), 1.0f);
	EXPECT_FALSE(ProgressShown()) << "a kit bought, no use running";
}

TEST_F(SupplyWidgetTest, ADisabledWidgetNoLongerHearsTheKit)
{
	// The count changes without a RefreshView, so the button keeps the zero alpha it got when it
	// was made with no kits. The use started below must not change that while the object is
	// inactive.
	kits.count = 2;
	supply->Object().SetActive(false);
	Zarnok::VitalityComponent& vitality = *Hero().Vitality();
	vitality.SetCurrentHealth(vitality.MaxHealth() / 2);
	kit->TryUse();
	Frames(10);
	EXPECT_EQ(SupplyAlpha(), 0.0f) << "not refreshed while disabled";
	// Enabling has to pick up both things missed meanwhile: the count, which makes the button
	// visible, and the use still running, which shows the progress bar.
	supply->Object().SetActive(true);
	EXPECT_EQ(SupplyAlpha(), 1.0f) << "refreshed when enabled again";
	EXPECT_TRUE(ProgressShown());
}

} // namespace
} // namespace OverlaysTest
