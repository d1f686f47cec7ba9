#pragma once

#include "platform/core/Handle.h"
#include "shared_logic/engine/ScheduledAction.h"
#include "ui/meta/AScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui
{
class Text;
}

namespace TavrikLib::SharedLogic::Modules
{
class CraftModule;
class CurrencyModule;
class ItemsRoutingModule;
class ProductsModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok::UI
{

class CraftScreenItemFactory;
class CraftScreenResourcesBox;
class EquipmentItemInfoBox;
class NewButton;

/// Every recipe of the game; the selected one's result, ingredients and price, and a craft button whose state says
/// why crafting is impossible. A craft ends in a congratulation that can lead to the equipment screen with the new
/// item selected. Changes the profile only through the command facade. Main thread.
class CraftScreen final : public AScreen
{
public:
	/// Registers the screen and its parts for templates ("CraftScreen": "_itemsFactory", "_infoBox",
	/// "_resourcesBox", "_craftButton", "_cost", "_blockers").
	static void RegisterTypes();

	platform::core::Handle<CraftScreenItemFactory> itemsFactory;
	platform::core::Handle<EquipmentItemInfoBox> infoBox;
	platform::core::Handle<CraftScreenResourcesBox> resourcesBox;
	platform::core::Handle<NewButton> craftButton;
	platform::core::Handle<platform::ui::Text> cost;
	std::vector<platform::core::Handle<platform::core::SceneObject>> blockers;

	/// The selected recipe (the id of the item it crafts).
	const std::string& SelectedItem() const { return selectedItem; }

	void Build() override;
	void Initialize() override;

	void HandleItemClick(const std::string& recipeId);
	void OnCraftButtonClick();
	/// Crafts when still possible (else the can't-craft box), then the congratulation.
	void Craft(const std::string& itemId);
	void ShowNoItemsSelected();

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	std::string Text(std::string_view key) const;
	void ShowError(std::string_view textKey, std::string_view otherButton, std::function<void()> otherAction) const;
	void ShowCrafted(const std::string& itemId) const;

	std::shared_ptr<TavrikLib::SharedLogic::Modules::CraftModule> craft;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ItemsRoutingModule> itemsRouting;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::CurrencyModule> currency;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ProductsModule> products;
	std::string selectedItem;
	Event<const std::string&>::Handler itemClickHandler;
	Event<>::Handler noItemsHandler;
	TavrikLib::SharedLogicBase::ScheduledAction<std::string, int32_t>::Handler itemChangedHandler;
};

} // namespace Zarnok::UI
