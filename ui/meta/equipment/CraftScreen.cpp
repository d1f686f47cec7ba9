/*
 * Runs the crafting screen: a recipe list on one side, the details, price and craft button of one
 * selected recipe on the other. OnEnable builds the list, connects its events and selects the
 * first recipe; each selection passes through HandleItemClick, which redraws the details and
 * rewires the button. A press goes to OnCraftButtonClick and Craft, which sends the command,
 * rebuilds the list and shows a message box, after which the recipe is selected again. Handlers
 * connected while enabled are dropped in OnDisable.
 */
#include "ui/meta/equipment/CraftScreen.h"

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
#include "shared_logic/modules/CraftModule.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ProductsModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/GenericMessageBoxDef.h"
#include "ui/framework/IGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/equipment/CraftScreenItemFactory.h"
#include "ui/meta/equipment/CraftScreenRecipe.h"
#include "ui/meta/equipment/CraftScreenResourcesBox.h"
#include "ui/meta/equipment/EquipmentItemInfoBox.h"

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;

void CraftScreen::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<CraftScreen>("CraftScreen", "Zarnok.UI.CraftScreen")
			.Field("_itemsFactory", &CraftScreen::itemsFactory)
			.Field("_infoBox", &CraftScreen::infoBox)
			.Field("_resourcesBox", &CraftScreen::resourcesBox)
			.Field("_craftButton", &CraftScreen::craftButton)
			.Field("_cost", &CraftScreen::cost)
			.Field("_blockers", &CraftScreen::blockers);
		return true;
	}();
	(void)registered;
	// These calls are outside the static, so they run each time and rely on the parts to accept
	// repeated registration, as CraftScreenItemFactory does with a static of its own.
	CraftScreenItemFactory::RegisterTypes();
	CraftScreenRecipe::RegisterTypes();
	CraftScreenResourcesBox::RegisterTypes();
}

void CraftScreen::Initialize()
{
	// Read before the base call, which may change the answer. The modules are resolved on the
	// first pass only.
	const bool first = !Initialized();
	AScreen::Initialize();
	if (first)
	{
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		craft = container.Resolve<Modules::CraftModule>();
		itemsRouting = container.Resolve<Modules::ItemsRoutingModule>();
		currency = container.Resolve<Modules::CurrencyModule>();
		products = container.Resolve<Modules::ProductsModule>();
	}
}

std::string CraftScreen::Text(std::string_view key) const
{
	// Without a localization the key itself is shown.
	return loc != nullptr ? loc->Get(key) : std::string(key);
}

void CraftScreen::Build()
{
	AScreen::Build();
	// Refreshes the list only. Details and button follow when HandleItemClick runs.
	if (CraftScreenItemFactory* factory = itemsFactory.Get())
	{
		factory->Build();
	}
}

void CraftScreen::OnEnable()
{
	AScreen::OnEnable();
	// HandleItemClick and Craft use these without checking them, so the screen connects nothing
	// when one is missing.
	if (itemsFactory.Get() == nullptr || craft == nullptr || itemsRouting == nullptr || currency == nullptr ||
	    products == nullptr)
	{
		platform::core::Log::Error("CraftScreen: no recipe list or no craft, items, currency or products module");
		return;
	}
	Build();
	// Connected before Unfilter, which raises a click for the first entry and so already selects
	// it through this handler.
	itemClickHandler =
		itemsFactory->onItemClick.AddCallable([this](const std::string& recipeId) { HandleItemClick(recipeId); });
	noItemsHandler = CraftScreenItemFactory::OnNoItemsFiltered.AddCallable([this] { ShowNoItemsSelected(); });
	itemsFactory->Unfilter();
	if (!itemsFactory->ItemStates().empty())
	{
		HandleItemClick(itemsFactory->ItemStates().front().AllocatedId);
	}
	// Kept in a member because Unsubscribe needs the same handler.
	itemChangedHandler = decltype(itemChangedHandler)::FromCallable([this](std::string, int32_t) { Build(); });
	itemsRouting->OnItemChanged.Subscribe(itemChangedHandler);
}

void CraftScreen::OnDisable()
{
	AScreen::OnDisable();
	if (craftButton.Get() != nullptr)
	{
		craftButton->OnClick().RemoveAllListeners();
	}
	// An empty itemClickHandler means OnEnable left early, in which case neither list handler was
	// added. It is cleared below so that a second disable does not remove them again.
	if (itemsFactory.Get() != nullptr && itemClickHandler)
	{
		itemsFactory->onItemClick.Remove(itemClickHandler);
		CraftScreenItemFactory::OnNoItemsFiltered.Remove(noItemsHandler);
	}
	itemClickHandler = {};
	if (itemsRouting != nullptr)
	{
		itemsRouting->OnItemChanged.Unsubscribe(itemChangedHandler);
	}
}

void CraftScreen::HandleItemClick(const std::string& recipeId)
{
	const auto defs = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::Definitions>();
	const Zarnok::CraftDef* const* recipe = defs != nullptr ? defs->CraftDefDict.Find(recipeId) : nullptr;
	// An unknown id leaves the previous selection and its details in place.
	if (recipe == nullptr)
	{
		platform::core::Log::Error("CraftScreen: no recipe " + recipeId);
		return;
	}
	selectedItem = recipeId;
	if (infoBox.Get() != nullptr)
	{
		infoBox->DisplayItemRecipe(recipeId);
	}
	// Every ingredient is listed, whatever its type: a recipe may not be disabled without a visible reason.
	if (resourcesBox.Get() != nullptr)
	{
		resourcesBox->ShowSelected(craft->GetCraftIngredients(recipeId).value_or(std::vector<Modules::ItemData>{}));
	}
	const int32_t price = (*recipe)->Price;
	// The colour fills {0} and the price {1}. White is drawn first and replaced by red only in the
	// branch where money is short.
	const auto showCost = [&](const char* colour)
	{
		if (cost.Get() != nullptr)
		{
			cost->SetText(StringCache::ConcatFormatClean("<sprite name=soft> <color={0}>{1}</color>", colour, price));
		}
	};
	showCost("white");
	if (NewButton* button = craftButton.Get())
	{
		// The button outlives the selection, so listeners of the previous recipe must go first or
		// one press would run several actions.
		button->OnClick().RemoveAllListeners();
		if (craft->CanCraftItem(recipeId))
		{
			button->SetInteractable(true);
			button->OnClick().AddListener(platform::runtime::BindMethod<&CraftScreen::OnCraftButtonClick>(this));
		}
		else if (!products->HasAllProductItems((*recipe)->ProductId))
		{
			button->SetInteractable(false);
		}
		else if (!currency->CheckCanSpend(Zarnok::CurrencyType::Soft, price))
		{
			// The button stays pressable to offer the shop. For a price of 300 with all
			// ingredients present but only 200 in soft currency, the press opens the error box and
			// the price turns red.
			button->SetInteractable(true);
			button->OnClick().AddListener(platform::runtime::Delegate<void()>::FromCallable(
				[this] { ShowError("Shop/NotEnoughMoney", "ToShop", [this] { flow->GoToPremiumShop(); }); }));
			showCost("red");
		}
	}
	itemsFactory->SelectSingleItem(recipeId);
	// Undoes ShowNoItemsSelected, so selecting a recipe also ends the empty-filter state.
	for (const platform::core::Handle<platform::core::SceneObject>& blocker : blockers)
	{
		if (blocker.Get() != nullptr)
		{
			blocker->SetActive(false);
		}
	}
}

void CraftScreen::OnCraftButtonClick()
{
	// A copy, because selectedItem can be assigned again while the craft and the new selection
	// run. Selecting the recipe again recomputes its ingredients and button after the craft.
	const std::string recipeId = selectedItem;
	Craft(recipeId);
	HandleItemClick(recipeId);
}

void CraftScreen::Craft(const std::string& itemId)
{
	// Asked again because the profile may have changed since the button was set up.
	if (!craft->CanCraftItem(itemId))
	{
		ShowError("Craft/CantCraft", "", {});
		return;
	}
	SharedLogicCommand::CraftModule::CraftItem(itemId);
	if (flow != nullptr)
	{
		// Set before the message box opens, since its second button leads to the equipment screen.
		flow->LastCraftedItemDefId = itemId;
	}
	Build();
	ShowCrafted(itemId);
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D("ui_crafted", 1.0f);
	}
}

void CraftScreen::ShowNoItemsSelected()
{
	for (const platform::core::Handle<platform::core::SceneObject>& blocker : blockers)
	{
		if (blocker.Get() != nullptr)
		{
			blocker->SetActive(true);
		}
	}
	if (craftButton.Get() != nullptr)
	{
		craftButton->SetInteractable(false);
	}
}

void CraftScreen::ShowError(std::string_view textKey, std::string_view otherButton,
                            std::function<void()> otherAction) const
{
	const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<IGui>();
	if (gui == nullptr)
	{
		return;
	}
	GenericMessageBoxDef box;
	box.Description = Text(textKey);
	box.ButtonALabel = Text(LocalizationKeys::Common::Ok);
	// An empty label key means a box with one button, and otherAction is then ignored. Craft uses
	// this form.
	if (!otherButton.empty())
	{
		box.ButtonBLabel = Text(otherButton);
		box.ButtonBAction = std::move(otherAction);
	}
	gui->Show(box);
}

void CraftScreen::ShowCrafted(const std::string& itemId) const
{
	const auto gui = DependencyInjectionCore::ContainerHolder::Container().Resolve<IGui>();
	const auto defs = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::Definitions>();
	if (gui == nullptr || defs == nullptr)
	{
		return;
	}
	// A recipe shares its id with the item it makes, so the id is looked up among the items; At
	// expects it to be there.
	const Zarnok::ItemDef& def = *defs->ItemDefDict.At(itemId);
	GenericMessageBoxDef box;
	box.Caption = Text("Congrats");
	// The localized text is itself the pattern, and the item's localized name is put into it.
	box.Description = StringCache::ConcatFormatClean(Text("Craft/Crafted"), Text(def.NameLocKey));
	box.Icon = def.IconName;
	box.ButtonALabel = Text("Continue");
	box.ButtonBLabel = Text("ToEquipment");
	// Captures a copy of flow and not the screen, because the button can be pressed long after
	// this method has returned.
	box.ButtonBAction = [flowController = flow]
	{
		if (flowController != nullptr)
		{
			flowController->GoToEquipment_FromCraft();
		}
	};
	gui->Show(box);
}

} // namespace Zarnok::UI
