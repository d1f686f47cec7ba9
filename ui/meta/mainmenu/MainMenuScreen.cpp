/*
 * Fills four equipment slot views from the equipment module and turns button clicks into calls on
 * the flow controller. Awake fetches the modules and readies the slots, OnEnable subscribes and
 * then builds, and OnDisable takes the same subscriptions back. Build is a full refresh that may
 * run many times: it resets the slot views, then FillSlot finds the view for each item type and
 * gives it an item or empties it. A slot click goes from the slot's event to HandleSlotClick,
 * which stores the type in the flow controller before navigating.
 */
#include "ui/meta/mainmenu/MainMenuScreen.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Enum.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/MatchResultsModule.h"
#include "shared_logic/modules/MercsModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/mainmenu/MainMenuSlot.h"

#include <array>

namespace Zarnok::UI
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;

/// The slots in the order they are filled.
constexpr std::array<Zarnok::ItemType, 4> SlotOrder{Zarnok::ItemType::RangeWeapon, Zarnok::ItemType::MeleeWeapon,
                                                     Zarnok::ItemType::BodyArmor, Zarnok::ItemType::Backpack};

} // namespace

void MainMenuScreen::RegisterTypes()
{
	// The initialiser of a local static runs on the first call only, so later calls register
	// nothing twice.
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<MainMenuScreen>("MainMenuScreen", "Zarnok.UI.MainMenuScreen")
			.Field("slots", &MainMenuScreen::slots)
			.Field("droneCharges", &MainMenuScreen::droneCharges)
			.Field("shopButton", &MainMenuScreen::shopButton)
			.Field("premiumButton", &MainMenuScreen::premiumButton)
			.Field("craftButton", &MainMenuScreen::craftButton)
			.Field("loadoutButton", &MainMenuScreen::loadoutButton)
			.Field("bestiaryButton", &MainMenuScreen::bestiaryButton)
			.Field("dailyButton", &MainMenuScreen::dailyButton)
			.Field("questsButton", &MainMenuScreen::questsButton)
			.Field("ranksButton", &MainMenuScreen::ranksButton);
		// The slots field holds handles to this component, so registering the screen brings its
		// slot type along.
		MainMenuSlot::RegisterTypes();
		return true;
	}();
	(void)registered;
}

void MainMenuScreen::Awake()
{
	AScreen::Awake();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	equipmentModule = container.Resolve<M::EquipmentModule>();
	matchResultsModule = container.Resolve<M::MatchResultsModule>();
	mercsModule = container.Resolve<M::MercsModule>();
	// Readies the slots before the first Build. Resolve does its work once, so the later call from
	// SetItem costs nothing.
	for (const platform::core::Handle<MainMenuSlot>& slot : slots)
	{
		if (slot)
		{
			slot->Resolve();
		}
	}
}

void MainMenuScreen::OnEnable()
{
	AScreen::OnEnable();
	// A module that was not resolved only costs the refresh on its event; the screen still opens.
	if (equipmentModule != nullptr)
	{
		equipmentModule->OnEquipmentDurabilityChanged.Subscribe(
			platform::runtime::BindMethod<&MainMenuScreen::OnDurabilityChanged>(this));
	}
	if (mercsModule != nullptr)
	{
		mercsModule->onMercenaryHired.Subscribe(platform::runtime::BindMethod<&MainMenuScreen::Build>(this));
	}
	// Kept in a member so that OnDisable removes the same handler that was added here.
	slotClickHandler = platform::runtime::BindMethod<&MainMenuScreen::HandleSlotClick>(this);
	for (const platform::core::Handle<MainMenuSlot>& slot : slots)
	{
		if (slot)
		{
			slot->OnSlotClickEvent.Add(slotClickHandler);
		}
	}
	BindButtons(true);
	// Changes made while the screen was disabled raised no refresh here, so the views are filled
	// again from the current module state.
	Build();
}

void MainMenuScreen::OnDisable()
{
	AScreen::OnDisable();
	for (const platform::core::Handle<MainMenuSlot>& slot : slots)
	{
		if (slot)
		{
			slot->OnSlotClickEvent.Remove(slotClickHandler);
		}
	}
	BindButtons(false);
	if (equipmentModule != nullptr)
	{
		equipmentModule->OnEquipmentDurabilityChanged.Unsubscribe(
			platform::runtime::BindMethod<&MainMenuScreen::OnDurabilityChanged>(this));
	}
	if (mercsModule != nullptr)
	{
		mercsModule->onMercenaryHired.Unsubscribe(platform::runtime::BindMethod<&MainMenuScreen::Build>(this));
	}
}

void MainMenuScreen::Build()
{
	AScreen::Build();
	for (const platform::core::Handle<MainMenuSlot>& slot : slots)
	{
		if (slot)
		{
			// The reset comes before filling because SetItem and SetEmpty do not touch the
			// selected look. A slot whose type is not in SlotOrder keeps its earlier content.
			slot->Object().SetActive(true);
			slot->SetSelected(false);
		}
	}
	for (const Zarnok::ItemType itemType : SlotOrder)
	{
		FillSlot(itemType);
	}
	// With 2 charges of a limit of 5 the text is "2/5". Without the module the text is left as it
	// was.
	if (droneCharges && matchResultsModule != nullptr)
	{
		droneCharges->SetText(std::to_string(matchResultsModule->DroneChargesCurrent()) + "/" +
		                      std::to_string(matchResultsModule->DroneChargesLimit()));
	}
}

void MainMenuScreen::FillSlot(Zarnok::ItemType itemType)
{
	MainMenuSlot* view = nullptr;
	// The first view with a matching type wins, so a second view of the same type would not be
	// filled.
	for (const platform::core::Handle<MainMenuSlot>& slot : slots)
	{
		if (slot && slot->itemType == itemType)
		{
			view = slot.Get();
			break;
		}
	}
	// A missing view is logged and skipped, and Build carries on with the other types.
	if (view == nullptr)
	{
		platform::core::Log::Error("MainMenuScreen: no slot view for " + std::string(platform::runtime::EnumName(itemType).value_or("?")));
		return;
	}
	// Without the module there is no id, which leads to the empty branch below. Past that return
	// equipmentModule is therefore known to be non-null.
	const std::optional<std::string> allocatedId =
		equipmentModule != nullptr
			? equipmentModule->GetEquipmentSlot_UNSAFE(M::EquipmentExtensions::ToSlotType(itemType)).EquipmentAllocatedId
			: std::nullopt;
	if (!allocatedId || allocatedId->empty())
	{
		view->SetEmpty();
		return;
	}
	// This may find no record for the id. The slot then still counts as filled, with a fallback
	// definition id.
	const M::EquipmentState* owned =
		equipmentModule->GetEquipment_UNSAFE(allocatedId, M::EquipmentExtensions::ToSlotType(itemType));
	ItemState state;
	state.AllocatedId = *allocatedId;
	state.DefId = owned != nullptr ? owned->DefId.value_or("") : "";
	state.ItemType = itemType;
	state.IsEquiped = true;
	view->SetItem(state);
}

// The id is ignored: a change to one piece of equipment refreshes all slots and the charges.
void MainMenuScreen::OnDurabilityChanged(std::string /*allocatedId*/)
{
	Build();
}

void MainMenuScreen::HandleSlotClick(Zarnok::ItemType itemType)
{
	if (flow == nullptr)
	{
		return;
	}
	// Stored before navigating, so that whatever the flow opens can already read the chosen type.
	flow->SelectedModuleSlot = itemType;
	flow->GoToEquipment_FromSlots();
}

void MainMenuScreen::OpenShopButton()
{
	if (flow != nullptr)
	{
		flow->GoToShop();
	}
}

void MainMenuScreen::OpenPremium()
{
	if (flow != nullptr)
	{
		flow->GoToPremiumShop();
	}
}

void MainMenuScreen::GoToCraft()
{
	if (flow != nullptr)
	{
		flow->GoToCraft();
	}
}

// Unlike a slot click, this leaves SelectedModuleSlot as it was and uses the flow's general
// equipment entry.
void MainMenuScreen::GoToLoadout()
{
	if (flow != nullptr)
	{
		flow->GoToEquipment();
	}
}

void MainMenuScreen::GoToBestiary()
{
	if (flow != nullptr)
	{
		flow->GoToBestiary();
	}
}

void MainMenuScreen::GoToDaily()
{
	if (flow != nullptr)
	{
		flow->GoToDaily();
	}
}

void MainMenuScreen::GoToQuests()
{
	if (flow != nullptr)
	{
		flow->ToQuestScreen();
	}
}

void MainMenuScreen::GoToRanks()
{
	if (flow != nullptr)
	{
		flow->GoToRankRewards();
	}
}

// Adds or removes the listeners from one table, so both directions cover the same buttons. A new
// button needs just one new row.
void MainMenuScreen::BindButtons(bool bind)
{
	using platform::runtime::BindMethod;
	using Listener = platform::ui::UIEvent<>::Listener;
	// The delegates are built anew on each call, so removal relies on two delegates for the same
	// method and object comparing equal.
	const std::pair<platform::ui::Button*, Listener> actions[] = {
		{shopButton.Get(), BindMethod<&MainMenuScreen::OpenShopButton>(this)},
		{premiumButton.Get(), BindMethod<&MainMenuScreen::OpenPremium>(this)},
		{craftButton.Get(), BindMethod<&MainMenuScreen::GoToCraft>(this)},
		{loadoutButton.Get(), BindMethod<&MainMenuScreen::GoToLoadout>(this)},
		{bestiaryButton.Get(), BindMethod<&MainMenuScreen::GoToBestiary>(this)},
		{dailyButton.Get(), BindMethod<&MainMenuScreen::GoToDaily>(this)},
		{questsButton.Get(), BindMethod<&MainMenuScreen::GoToQuests>(this)},
		{ranksButton.Get(), BindMethod<&MainMenuScreen::GoToRanks>(this)}};
	for (const auto& [button, listener] : actions)
	{
		if (button == nullptr)
		{
			continue;
		}
		// The cast drops the result of RemoveListener, giving both branches of the conditional the
		// type void.
		bind ? button->OnClick().AddListener(listener) : (void)button->OnClick().RemoveListener(listener);
	}
}

} // namespace Zarnok::UI
