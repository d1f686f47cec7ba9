/*
 * Lets the player break the selected item and turns the module's answer into a message and a
 * sound. OnEnable builds the view and then hooks the buttons, the disassembled event and the
 * advert-loaded event; OnDisable takes these hooks away again. A press leads to ConfirmBreak,
 * whose yes button starts the path to a DisassembleItem command, and the result is shown when the
 * module raises OnItemDisassembled. RefreshBreakMaster decides which listener the master button
 * carries, so the button's current form settles whether a press leads to an advert or to the
 * crystal price check.
 */
#include "ui/meta/equipment/DisassembleScreen.h"

#include "libs/utils/LocalizationKeys.h"
#include "libs/utils/StringCache.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/DisassemblingModule.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/MetaModule.h"
#include "shared_logic/modules/ProductsModule.h"
#include "shell/app_services/AdsManager.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/GenericMessageBoxDef.h"
#include "ui/framework/IGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"
#include "ui/meta/equipment/EquipmentScreenResourcesBox.h"

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;

void DisassembleScreen::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<DisassembleScreen>("DisassembleScreen",
		                                                                    "Zarnok.UI.DisassembleScreen")
			.Field("_infoBox", &DisassembleScreen::infoBox)
			.Field("_resourcesMasterBox", &DisassembleScreen::resourcesMasterBox)
			.Field("_resourcesBox", &DisassembleScreen::resourcesBox)
			.Field("_break", &DisassembleScreen::breakButton)
			.Field("_breakMaster", &DisassembleScreen::breakMaster)
			.Field("_adsHint", &DisassembleScreen::adsHint);
		return true;
	}();
	(void)registered;
	EquipmentScreenResourcesBox::RegisterTypes();
}

void DisassembleScreen::Initialize()
{
	// Read before AScreen::Initialize, since the base call may change the answer. The modules are
	// resolved on the first pass and kept in members for later enables.
	const bool first = !Initialized();
	AScreen::Initialize();
	if (first)
	{
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		products = container.Resolve<Modules::ProductsModule>();
		meta = container.Resolve<Modules::MetaModule>();
		currency = container.Resolve<Modules::CurrencyModule>();
		disassembling = container.Resolve<Modules::DisassemblingModule>();
		ads = container.Resolve<Zarnok::AdsManager>();
	}
}

std::string DisassembleScreen::Text(std::string_view key) const
{
	// Without a localisation the key itself is returned, so labels and messages still have a text.
	return loc != nullptr ? loc->Get(key) : std::string(key);
}

void DisassembleScreen::OnEnable()
{
	AScreen::OnEnable();
	// The ads manager is left out of this test on purpose of use: without it the screen still
	// works and the master button takes the crystal form.
	if (flow == nullptr || products == nullptr || meta == nullptr || currency == nullptr || disassembling == nullptr)
	{
		platform::core::Log::Error("DisassembleScreen: no flow or no products, meta, currency or disassembling module");
		return;
	}
	Build();
	if (breakButton.Get() != nullptr)
	{
		// Only the normal button is hooked here. The master button gets its listener from
		// RefreshBreakMaster, which Build reaches while the selected item is still owned.
		breakButton->OnClick().AddListener(platform::runtime::BindMethod<&DisassembleScreen::Break>(this));
	}
	// Kept in a member because OnDisable has to pass the same handler to Unsubscribe.
	disassembledHandler = decltype(disassembledHandler)::FromCallable(
		[this](std::string allocatedId, std::string defId, std::vector<Modules::ItemData> added)
		{ OnItemDisassembled(allocatedId, defId, added); });
	disassembling->OnItemDisassembled.Subscribe(disassembledHandler);
	if (ads != nullptr)
	{
		// An advert can finish loading while the screen is open; the master button then changes
		// from the crystal form to the advert form without a full rebuild.
		adLoadedHandler = ads->OnRewardedAdLoaded.AddCallable([this] { RefreshBreakMaster(); });
	}
}

void DisassembleScreen::OnDisable()
{
	AScreen::OnDisable();
	// OnEnable adds listeners each time, so any left here would make one press act twice after the
	// screen is reopened.
	for (NewButton* button : {breakButton.Get(), breakMaster.Get()})
	{
		if (button != nullptr)
		{
			button->OnClick().RemoveAllListeners();
		}
	}
	if (disassembling != nullptr)
	{
		disassembling->OnItemDisassembled.Unsubscribe(disassembledHandler);
	}
	if (ads != nullptr && adLoadedHandler)
	{
		ads->OnRewardedAdLoaded.Remove(adLoadedHandler);
	}
	// An empty handler makes a second disable skip the Remove above.
	adLoadedHandler = {};
}

void DisassembleScreen::Build()
{
	AScreen::Build();
	// OnEnable has checked these already, but Build is public and can also be reached without it.
	if (flow == nullptr || disassembling == nullptr)
	{
		return;
	}
	const ItemState& item = flow->SelectedItem;
	// After the break the item is gone: a rebuild (a language change behind the congratulation) shows nothing.
	if (!DependencyInjectionCore::ContainerHolder::Container()
	         .Resolve<Modules::EquipmentModule>()
	         ->GetDefId(item.AllocatedId)
	         .has_value())
	{
		return;
	}
	if (infoBox.Get() != nullptr)
	{
		infoBox->DisplayOwnedItem(item.AllocatedId);
	}
	const auto defs = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::Definitions>();
	// An item with no disassembling entry gives an empty component list, so both boxes are still
	// refreshed and do not keep the yield of an earlier item.
	const Zarnok::DisassemblingDef* const* yield = defs->DisassemblingDefDict.Find(item.DefId);
	const std::vector<Zarnok::ProductComponentDef> components =
		yield != nullptr ? products->GetProductComponents((*yield)->ProductId) : std::vector<Zarnok::ProductComponentDef>{};
	if (resourcesBox.Get() != nullptr)
	{
		resourcesBox->ShowSelected(components, false);
	}
	// Both boxes get the same components; the flag alone tells the master yield (true) from the
	// normal one (false).
	if (resourcesMasterBox.Get() != nullptr)
	{
		resourcesMasterBox->ShowSelected(components, true);
	}
	RefreshBreakMaster();
}

// Sets the master button's label, hint and single listener anew on each call. It runs at the end
// of Build and again when a rewarded advert has loaded, so it must be repeatable.
void DisassembleScreen::RefreshBreakMaster()
{
	NewButton* button = breakMaster.Get();
	if (button == nullptr || meta == nullptr)
	{
		return;
	}
	// Clearing first keeps one listener on the button. Otherwise an advert that loads late would
	// leave BreakForHard beside BreakForAds, and one press would start both.
	button->OnClick().RemoveAllListeners();
	platform::ui::Text* label = button->Object().GetComponentInChildren<platform::ui::Text>(true);
	// All three conditions are needed. With free attempts left but no advert loaded the crystal
	// form is used, and the hint below says that the free attempt waits for an advert; with no
	// attempts left the hint says so instead.
	const bool advertForm = meta->HasFreeDisassembleAttempts() && ads != nullptr && ads->RewardedAdLoaded();
	if (advertForm)
	{
		button->SetInteractable(true);
		if (label != nullptr)
		{
			label->SetText(StringCache::ConcatFormatClean(Text("Loot/DisassembleForAds"),
			                                              meta->FreeDisassembleAttemptsLeft(),
			                                              Modules::MetaModule::MaxFreeDisassembleAttempts));
		}
		button->OnClick().AddListener(platform::runtime::BindMethod<&DisassembleScreen::BreakForAds>(this));
		if (adsHint.Get() != nullptr)
		{
			adsHint->SetText(Text("Loot/MaxumymMaterials"));
		}
		// Leaving here keeps the crystal label and the BreakForHard listener off the advert form.
		return;
	}
	if (label != nullptr)
	{
		label->SetText(StringCache::ConcatFormatClean(Text("Loot/DisassembleForIngameMoney"),
		                                              meta->GetDisassembleAttemptPrice(), "<sprite name=hard>"));
	}
	button->OnClick().AddListener(platform::runtime::BindMethod<&DisassembleScreen::BreakForHard>(this));
	if (adsHint.Get() != nullptr)
	{
		adsHint->SetText(Text(meta->HasFreeDisassembleAttempts() ? "Loot/FreeAttemptWaitsForAdvert"
		                                                         : "Loot/NoFreeAttemptsLeft"));
	}
}

void DisassembleScreen::ConfirmBreak(std::function<void()> onConfirm) const
{
	const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<IGui>();
	const auto defs = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::Definitions>();
	if (gui == nullptr || defs == nullptr)
	{
		return;
	}
	const Zarnok::ItemDef* const* def = defs->ItemDefDict.Find(flow->SelectedItem.DefId);
	GenericMessageBoxDef box;
	box.Caption = Text("NeedConfirmation");
	// An item without a definition is named by its raw definition id, so the question can still be
	// asked.
	box.Description = StringCache::ConcatFormatClean(Text("ConfirmDisassemble"),
	                                                 def != nullptr ? Text((*def)->NameLocKey) : flow->SelectedItem.DefId);
	box.ButtonALabel = Text(LocalizationKeys::Common::No);
	box.ButtonBLabel = Text(LocalizationKeys::Common::Yes);
	// Button A was given no action, so answering No sends nothing; the break depends on this
	// callback alone.
	box.ButtonBAction = std::move(onConfirm);
	gui->Show(box);
}

void DisassembleScreen::Break()
{
	// The item is copied when the question opens. The answer comes later, and the command must act
	// on the item the question named even if the flow's selection has changed by then. The final
	// false asks for the normal break.
	ConfirmBreak([item = flow->SelectedItem]
	             { SharedLogicCommand::DisassemblingModule::DisassembleItem(item.AllocatedId, item.DefId, false); });
}

void DisassembleScreen::BreakForAds()
{
	// Two steps are chained: the yes starts the advert, and the callback given to ShowRewardedAd
	// sends the command. The lambdas hold copies of the item and of the ads pointer instead of
	// this, so they do not depend on the screen still being there.
	ConfirmBreak(
		[item = flow->SelectedItem, adsManager = ads]
		{
			if (adsManager == nullptr)
			{
				return;
			}
			adsManager->ShowRewardedAd(
				[item]
				{
					platform::core::Log::Info("Get a reward for ad");
					SharedLogicCommand::DisassemblingModule::DisassembleItem(item.AllocatedId, item.DefId, true);
				});
		});
}

void DisassembleScreen::BreakForHard()
{
	// The price is checked before the question, so a player who is short of crystals is offered
	// the shop and is not asked to confirm a break.
	if (!currency->CheckCanSpend(Zarnok::CurrencyType::Hard, meta->GetDisassembleAttemptPrice()))
	{
		const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<IGui>();
		if (gui != nullptr)
		{
			GenericMessageBoxDef box;
			box.Description = Text("Shop/NotEnoughMoney");
			box.ButtonALabel = Text(LocalizationKeys::Common::Ok);
			box.ButtonBLabel = Text("ToShop");
			// The flow is captured by value, so the action does not reach through this screen when
			// the button is pressed.
			box.ButtonBAction = [flowController = flow] { flowController->GoToPremiumShop(); };
			gui->Show(box);
		}
		return;
	}
	ConfirmBreak([item = flow->SelectedItem]
	             { SharedLogicCommand::DisassemblingModule::DisassembleItem(item.AllocatedId, item.DefId, true); });
}

void DisassembleScreen::OnItemDisassembled(const std::string& /*allocatedId*/, const std::string& /*defId*/,
                                           const std::vector<Modules::ItemData>& addedItems)
{
	const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<IGui>();
	const auto defs = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::Definitions>();
	if (gui != nullptr && defs != nullptr)
	{
		std::string received;
		for (const Modules::ItemData& added : addedItems)
		{
			const std::string itemId = added.ItemId.value_or("");
			const Zarnok::ItemDef* const* def = defs->ItemDefDict.Find(itemId);
			// The separator depends on whether text is already present, so there is no leading
			// comma: two entries give "A x3, B x1". An item without a definition appears under its
			// id.
			received += (received.empty() ? "" : ", ") + (def != nullptr ? Text((*def)->NameLocKey) : itemId) + " x" +
			            std::to_string(added.Count);
		}
		GenericMessageBoxDef box;
		box.Caption = Text("Congrats");
		box.Description = received;
		box.ButtonALabel = Text(LocalizationKeys::Common::Ok);
		// Leaving the screen is tied to the OK button, because the item shown here no longer
		// exists once it is broken.
		box.ButtonAAction = [flowController = flow] { flowController->GoBack(); };
		gui->Show(box);
	}
	// Outside the check above, so the sound plays even when no message could be shown.
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D("ui_disassembled", 1.0f);
	}
}

} // namespace Zarnok::UI
