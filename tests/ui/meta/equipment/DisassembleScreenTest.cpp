/*
 * Covers breaking a looted pistol into materials, either normally for an amount within a range or
 * as a master break for the full amount. Both ask for confirmation before the command is sent. The
 * master break is offered for an advert when one is loaded and free attempts remain, and for
 * crystals otherwise. The advert network is scripted: a test queues an answer before the action
 * that asks for it, then steps the app so that the answer arrives.
 */
#include "platform/services/AdNetworks.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/MetaModule.h"
#include "shell/app_services/AdsManager.h"
#include "tests/ui/meta/equipment/EquipmentTestFixture.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/meta/equipment/DisassembleScreen.h"
#include "ui/meta/equipment/EquipmentScreenItemFactory.h"
#include "ui/meta/equipment/EquipmentScreenResourcesBox.h"
#include "ui/meta/equipment/ResourceRows.h"

#include <gtest/gtest.h>

namespace Zarnok::UI::testing
{
namespace
{

using platform::services::AdReward;
using platform::services::AdShowOutcome;
using platform::services::ScriptedAdNetwork;

constexpr const char* Looted = "Weapon_Pistol_Glock_Loot_1";

/// The screens over an ads manager whose scripted network answers what each test queues.
class DisassembleScreenTest : public EquipmentFixture
{
protected:
	DisassembleScreenTest()
	{
		// The raw pointer is taken before ownership moves into the ads manager. It lets a test
		// queue answers later and stays valid as long as the manager keeps the network.
		auto owned = std::make_unique<ScriptedAdNetwork>();
		network = owned.get();
		ads = &platform::core::SceneObject::Create("AdsManager")
		           .AddComponent<Zarnok::AdsManager>(std::make_unique<platform::services::RewardedAds>(std::move(owned)),
		                                             Zarnok::AdsManagerSettings{"game-unit", false});
		// Done in the constructor, so the ads manager is in the container before a test opens its
		// first screen.
		DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<Zarnok::AdsManager>(
			platform::core::Handle<Zarnok::AdsManager>(ads));
	}

	/// The disassemble screen for the newest looted pistol, opened from the equipment screen.
	DisassembleScreen& OpenForLooted()
	{
		EquipmentScreen& equipment = OpenAll();
		// The profile must already own a looted pistol, because Newest gives an empty id when
		// there is none, as the first test shows after its break.
		Tap(*equipment.itemsFactory, session.Newest(Looted));
		equipment.breakButton->Press();
		auto* screen = dynamic_cast<DisassembleScreen*>(gui->Find("DisassembleScreen"));
		EXPECT_NE(screen, nullptr);
		return *screen;
	}
	static std::vector<std::string> Amounts(const EquipmentScreenResourcesBox& box)
	{
		std::vector<std::string> amounts;
		for (const ResourceRow* row : box.Shown())
		{
			amounts.push_back(row->ItemId + " " + row->Amount->GetText());
		}
		return amounts;
	}
	static std::string MasterLabel(const DisassembleScreen& screen) { return Label(*screen.breakMaster); }
	GenericRichMessageBoxScreen* Dialog() const { return flow->GetDialog<GenericRichMessageBoxScreen>(); }
	bool LoadAdvert()
	{
		// The empty optional means a load without an error. The wait ends at the limit of 10 if
		// nothing loads, and the result tells the caller, so tests assert on it. It can be called
		// with the screen open, to watch the label change, or before the screen is opened.
		network->QueueLoad(std::nullopt);
		return app.StepUntil([&] { return ads->RewardedAdLoaded(); }, 10);
	}

	// Both pointers are borrowed: the ads manager belongs to its scene object, and the network was
	// moved into it.
	ScriptedAdNetwork* network = nullptr;
	Zarnok::AdsManager* ads = nullptr;
};

TEST_F(DisassembleScreenTest, ANormalBreakIsConfirmedSentAndCongratulated)
{
	DisassembleScreen& screen = OpenForLooted();
	// Kept before the break, because afterwards Newest finds no looted pistol and the sent id
	// could not be compared.
	const std::string pistol = session.Newest(Looted);
	EXPECT_EQ(Amounts(*screen.resourcesBox),
	          (std::vector<std::string>{"Material_PistolPart 1-2", "Material_MetalScrap 2-4"}));
	// The master box shows the top of each normal range: 2 out of 1-2 parts and 4 out of 2-4
	// scrap.
	EXPECT_EQ(Amounts(*screen.resourcesMasterBox),
	          (std::vector<std::string>{"Material_PistolPart <b>2</b>", "Material_MetalScrap <b>4</b>"}));
	session.Clear();
	screen.breakButton->Press();
	ASSERT_NE(Dialog(), nullptr);
	EXPECT_EQ(session.SentCount(), 0u) << "nothing before the yes";
	// The yes sends the command and replaces the question with a second box, so the later Dialog()
	// call returns the congratulation.
	Dialog()->OnPressB();
	const auto sent = session.Sent<S::DisassemblingModule_DisassembleItem>();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].allocatedItemId, pistol);
	EXPECT_EQ(sent[0].itemDefId, Looted);
	EXPECT_FALSE(sent[0].maxAmount);
	EXPECT_EQ(session.Newest(Looted), "");
	ASSERT_NE(Dialog(), nullptr) << "the congratulation";
	Dialog()->OnPressA();
	EXPECT_EQ(TopScreenName(), "EquipmentScreen") << "its OK leaves for the list";
}

TEST_F(DisassembleScreenTest, TheMasterBreakOffersTheAdvertOnlyWhenOneIsLoadedAndFreeAttemptsRemain)
{
	DisassembleScreen& screen = OpenForLooted();
	EXPECT_EQ(MasterLabel(screen), "Loot/DisassembleForIngameMoney") << "no advert loaded yet";
	EXPECT_EQ(screen.adsHint->GetText(), "Loot/FreeAttemptWaitsForAdvert");

	ASSERT_TRUE(LoadAdvert());
	EXPECT_EQ(MasterLabel(screen), "Loot/DisassembleForAds") << "switched when the advert loaded";
	EXPECT_EQ(screen.adsHint->GetText(), "Loot/MaxumymMaterials");
	session.Clear();
	screen.breakMaster->Press();
	ASSERT_NE(Dialog(), nullptr);
	// Queued before the yes, since the yes is what starts the advert. The outcome carries a
	// reward, and the break depends on it.
	network->QueueShow(AdShowOutcome{false, "", AdReward{"break", 1.0}});
	Dialog()->OnPressB();
	EXPECT_EQ(session.SentCount(), 0u) << "the break waits for the reward";
	// The reward arrives with this frame. The command goes out only now, which is why the count
	// above was still zero.
	app.Step();
	const auto sent = session.Sent<S::DisassemblingModule_DisassembleItem>();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_TRUE(sent[0].maxAmount);
}

TEST_F(DisassembleScreenTest, WithoutFreeAttemptsTheMasterBreakCostsCrystalsEvenWithAnAdvert)
{
	auto& meta = *DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::MetaModule>();
	// Uses up the free attempts by sending commands directly. A break consumes its pistol, so each
	// pass gives a new one and breaks that one, found as the newest.
	for (int32_t attempt = 0; attempt < Modules::MetaModule::MaxFreeDisassembleAttempts; ++attempt)
	{
		ProfileSession::Give(Looted, 1);
		SharedLogicCommand::DisassemblingModule::DisassembleItem(session.Newest(Looted), std::string(Looted), true);
	}
	ASSERT_FALSE(meta.HasFreeDisassembleAttempts());
	// With an advert ready, the crystal price on the button can only come from the missing
	// attempts.
	ASSERT_TRUE(LoadAdvert());
	ProfileSession::Give(Looted, 1);
	DisassembleScreen& screen = OpenForLooted();
	EXPECT_EQ(MasterLabel(screen), "Loot/DisassembleForIngameMoney");
	EXPECT_EQ(screen.adsHint->GetText(), "Loot/NoFreeAttemptsLeft");

	const auto& currency = *DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::CurrencyModule>();
	// The crystal balance is not fixed by this test, so the same check decides in advance which
	// outcome to expect. It has to run before the press, because paying would change the balance.
	const bool affordable = currency.CheckCanSpend(CurrencyType::Hard, meta.GetDisassembleAttemptPrice());
	session.Clear();
	screen.breakMaster->Press();
	ASSERT_NE(Dialog(), nullptr) << (affordable ? "the confirmation" : "the not-enough-money box");
	// The same answer serves both boxes: it confirms the break when the price can be paid and
	// leads to the premium shop when it cannot.
	Dialog()->OnPressB();
	const auto sent = session.Sent<S::DisassemblingModule_DisassembleItem>();
	if (affordable)
	{
		ASSERT_EQ(sent.size(), 1u);
		EXPECT_TRUE(sent[0].maxAmount);
	}
	else
	{
		EXPECT_TRUE(sent.empty());
		EXPECT_EQ(TopScreenName(), "PremiumShopScreen");
	}
}

} // namespace
} // namespace Zarnok::UI::testing
