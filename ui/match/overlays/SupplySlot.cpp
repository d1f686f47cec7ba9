/*
 * Keeps a label of owned aid kits against the limit and runs the purchase behind a button. Awake
 * looks the services up once; while the slot is enabled, supply events make it read the count
 * again. A click must pass two checks, room for another kit and then, once confirmed, enough
 * money, before the purchase command is sent. The purchase path does not write the label itself:
 * that is left to the supply events.
 */
#include "ui/match/overlays/SupplySlot.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ProductsModule.h"
#include "shared_logic/modules/ShopModule.h"
#include "shared_logic/modules/SuppliesModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/match/MatchSoundCues.h"
#include "ui/meta/Messages.h"
#include "ui/meta/NewButton.h"

namespace Zarnok::UI
{

namespace
{

namespace Modules = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

} // namespace

void SupplySlot::Awake()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// A lookup here may come back empty, so the code below tests these pointers before using them.
	products = container.TryResolve<Modules::ProductsModule>();
	messages = container.TryResolve<Messages>();
	shop = container.TryResolve<Modules::ShopModule>();
	supplies = container.TryResolve<Modules::SuppliesModule>();
	routing = container.TryResolve<Modules::ItemsRoutingModule>();
}

void SupplySlot::Start()
{
	if (NewButton* button = _button.Get())
	{
		button->OnClick().AddListener(BindMethod<&SupplySlot::OnSlotClick>(this));
	}
}

void SupplySlot::OnDestroy()
{
	if (NewButton* button = _button.Get())
	{
		button->OnClick().RemoveAllListeners();
	}
}

void SupplySlot::OnEnable()
{
	// Supply events are not heard while the slot is disabled, so the count is read afresh on each
	// enable.
	RefreshCount();
	if (supplies != nullptr)
	{
		supplies->OnSupplyAdded.Subscribe(BindMethod<&SupplySlot::OnSupplyChanged>(this));
		supplies->OnSupplyRemoved.Subscribe(BindMethod<&SupplySlot::OnSupplyChanged>(this));
	}
}

void SupplySlot::OnDisable()
{
	if (supplies != nullptr)
	{
		supplies->OnSupplyAdded.Unsubscribe(BindMethod<&SupplySlot::OnSupplyChanged>(this));
		supplies->OnSupplyRemoved.Unsubscribe(BindMethod<&SupplySlot::OnSupplyChanged>(this));
	}
}

void SupplySlot::OnSupplyChanged(std::string /*supplyId*/, int32_t /*count*/)
{
	// The event's id and count are ignored: a change to any supply reads the total again, so
	// nothing has to be added up here.
	RefreshCount();
}

void SupplySlot::RefreshCount()
{
	// Without the routing module the label shows 0 against the limit.
	const int32_t owned = routing != nullptr ? routing->GetItemCount(std::string(AidKitItemId)) : 0;
	if (platform::ui::Text* text = _countText.Get())
	{
		text->SetText(std::to_string(owned) + "/" + std::to_string(Modules::SuppliesModule::MaxSuppliesCount));
	}
}

void SupplySlot::OnSlotClick()
{
	if (messages == nullptr)
	{
		return;
	}
	// A missing products module is handled like a full stock: the offer is refused with the same
	// message.
	if (products == nullptr || !products->AllProductComponentsCanBeAdded(AidKitProductId))
	{
		messages->Error_Generic("Shop/Medicine/MaxAidKitAmount");
		return;
	}
	messages->ConfirmBuy(AidKitProductId,
	                     [shop = shop, messages = messages]
	                     {
							 // This runs on confirmation, so the money is checked at that moment
							 // and not at the click. The lambda captures shared pointers and not
							 // the slot, so it does not depend on the slot outliving the dialog.
							 if (shop == nullptr || !shop->EnoughMoneyToBuyProduct(AidKitProductId))
							 {
								 messages->NotEnoughMoney();
								 return;
							 }
							 SharedLogicCommand::ShopModule::PurchaseShopProduct(std::string(AidKitProductId));
							 if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
							 {
								 audio->Play2D(MatchSoundCues::AidKitPurchased, 1.0f);
							 }
						 });
}

} // namespace Zarnok::UI
