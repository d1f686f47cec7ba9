/*
 * Drives the mercenaries shop by invoking its buttons over a test profile, then checks the cards,
 * the hired state and the number of commands sent. The fixture points the global container and the
 * flow controller at its own world, clock and GUI. A test first makes the mercenary fall and rolls
 * offers, then opens the shop, either by starting the scene with its manager or directly through
 * GoToMercenaryShop. Command counts are taken after that preparation, so a difference belongs to
 * the click alone.
 */
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/MercsModule.h"
#include "tests/fixtures/ui/ManualClock.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/meta/mercs/MercOfferWidget.h"
#include "ui/meta/mercs/MercsManager.h"
#include "ui/meta/mercs/MercsShopScreen.h"
#include "ui/meta/mercs/MercsTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;

/// The mercenaries shop from its shipped template over a new player whose mercenary has just fallen (development
/// commands allowed for that), with the meta scene's manager on its first frame.
class MercsShopScreenTest : public GuiFixture
{
protected:
	MercsShopScreenTest()
	{
		RegisterMercsTypes();
		std::filesystem::copy_file(SourceRoot() / "data" / "Screens" / "MercsShopScreen.json",
		                           scratch.Path() / "Screens" / "MercsShopScreen.json");
		// The holder is global and outlives a test, so a fresh container replaces whatever was
		// registered before.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.Register(container, std::make_shared<RecordingGui>());
		world.executor.Timestamp = clock->Ticks;
		container.RegisterInstance<TavrikLib::Backend::ITimeProvider, ManualClock>(clock);
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		// This aliasing shared_ptr has an empty owner: it points at gui but owns nothing, so
		// dropping it does not delete the GUI a second time.
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui)), nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
	}
	~MercsShopScreenTest() override
	{
		// Runs before the members are destroyed, so the global holder lets go of its registrations
		// while world and clock are still alive.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	/// The fallen mercenary and the offers a lost raid leaves.
	void LoseTheMercenary(bool premiumOffer)
	{
		SharedLogicCommand::MercsModule::DebugSetMercenaryDead();
		SharedLogicCommand::MercsModule::RollAndAddMercOffer(Zarnok::MercOfferType::Free, clock->Ticks);
		if (premiumOffer)
		{
			SharedLogicCommand::MercsModule::RollAndAddMercOffer(Zarnok::MercOfferType::Premium, clock->Ticks + 7);
		}
	}
	/// The meta scene starts: its manager runs its first frame.
	void StartScene()
	{
		// A call adds another manager object, so a test that calls this twice gets a second first
		// frame that looks at the profile as it is by then.
		platform::core::SceneObject::Create("Mercs").AddComponent<MercsManager>();
		app.Step();
	}
	MercsShopScreen* Shop() const { return dynamic_cast<MercsShopScreen*>(gui->Find("MercsShopScreen")); }
	// The screen can stay loaded while inactive, so finding it is not enough; a failed lookup or
	// cast also counts as not shown.
	bool ShopShown() const { return Shop() != nullptr && Shop()->Object().ActiveSelf(); }
	static std::string SlotText(const MercOfferWidget& card, std::size_t slot)
	{
		return card.displaysConfigs.at(slot).nameText->GetText();
	}
	M::MercsModule& Mercs() { return world.Module<M::MercsModule>(); }

	ProfileWorld world{true};
	std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
	FlowController* flow = nullptr;
};

TEST_F(MercsShopScreenTest, TheShopOpensOnlyWithoutAMercenaryAndClosesOnHiring)
{
	StartScene();
	EXPECT_FALSE(ShopShown()) << "a new profile has its mercenary";

	// The profile changes before the second scene start because the new manager has a single frame
	// in which to open the shop.
	LoseTheMercenary(true);
	StartScene();
	ASSERT_TRUE(ShopShown());
	MercsShopScreen& shop = *Shop();
	MercOfferWidget& free = *shop.freeOfferWidget;
	ASSERT_TRUE(shop.GuidOf(free).has_value());
	EXPECT_EQ(free.priceText->GetText(), "Free");
	EXPECT_TRUE(free.groupAvailable->ActiveSelf());

	free.buyButton->OnClick().Invoke();
	EXPECT_TRUE(Mercs().MercenaryIsHired());
	EXPECT_FALSE(ShopShown()) << "hiring goes back and closes the shop";
}

TEST_F(MercsShopScreenTest, ACardShowsThePersonalityTheSlotsAndAPriceThePlayerMayNotPay)
{
	LoseTheMercenary(true);
	// Opens the shop through the flow controller, without a manager, so the card checks do not
	// depend on the scene start.
	flow->GoToMercenaryShop();
	ASSERT_TRUE(ShopShown());
	MercsShopScreen& shop = *Shop();
	MercOfferWidget& free = *shop.freeOfferWidget;
	const M::MercOfferState offer = Mercs().GetOfferState(*shop.GuidOf(free));
	EXPECT_EQ(*offer.defId, "Offer_Free_Rookie") << "the free offer of a player without rank points";
	// The expected name is looked up from the offer's own personality id, through its definition
	// and text key, so the check holds whichever personality was rolled.
	const std::string personality =
		world.texts->Get((*world.definitions->MercPersonalityDefDict.Find(*offer.personalityId))->NameKey);
	EXPECT_EQ(free.nameText->GetText(), personality);
	// The rookie brings a pistol and light armour, and no melee weapon or backpack.
	EXPECT_EQ(SlotText(free, 1), "Melee weapon") << "an empty slot names itself";
	// Slots are told apart by position: 0 is the firearm, 1 the melee weapon and 3 the backpack.
	// An empty one shows its label and hides its icon.
	EXPECT_EQ(SlotText(free, 3), "Backpack");
	EXPECT_FALSE(free.displaysConfigs[3].iconImage->Object().ActiveSelf());
	// A filled slot replaces the label with other text; the weapon's exact name is left open.
	EXPECT_NE(SlotText(free, 0), "Firearm");
	EXPECT_TRUE(free.displaysConfigs[0].iconImage->Object().ActiveSelf());

	MercOfferWidget& premium = *shop.premiumOfferWidget;
	ASSERT_TRUE(shop.GuidOf(premium).has_value());
	EXPECT_NE(premium.priceText->GetText(), "Free");
	// Counted after the offers were rolled, so that preparation cannot hide or imitate a purchase.
	const int32_t commands = world.Commands();
	premium.buyButton->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands) << "1500 coins or 20 crystals are more than a new player has";
	EXPECT_FALSE(Mercs().MercenaryIsHired());
}

TEST_F(MercsShopScreenTest, ARerollShowsTheNewOfferAndAnEmptyPoolShowsAnEmptyCard)
{
	LoseTheMercenary(false);
	flow->GoToMercenaryShop();
	MercsShopScreen& shop = *Shop();
	MercOfferWidget& premium = *shop.premiumOfferWidget;
	EXPECT_TRUE(premium.groupEmpty->ActiveSelf()) << "no premium offer";
	EXPECT_FALSE(shop.GuidOf(premium).has_value());
	const int32_t commands = world.Commands();
	premium.buyButton->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands) << "an empty card buys nothing";

	MercOfferWidget& free = *shop.freeOfferWidget;
	const int32_t before = *shop.GuidOf(free);
	// Moves time on so that the reroll does not happen at the tick the first offer was rolled
	// with.
	clock->Ticks += 12345;
	free.rerollButton->OnClick().Invoke();
	ASSERT_TRUE(shop.GuidOf(free).has_value());
	// The guid is read from the card again, since the value in before belongs to the replaced
	// offer.
	EXPECT_NE(*shop.GuidOf(free), before) << "the card shows the rerolled offer";
	EXPECT_EQ(Mercs().GetOfferState(*shop.GuidOf(free)).guid, *shop.GuidOf(free));

	// Leaving and returning runs the show path twice on the same cards. A handler kept from the
	// first showing would answer the click below as well.
	flow->GoBack();
	flow->GoToMercenaryShop();
	const int32_t beforeBuy = world.Commands();
	free.buyButton->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), beforeBuy + 1) << "shown again, one buy handler per card";
}

} // namespace
} // namespace Zarnok::UI::testing
