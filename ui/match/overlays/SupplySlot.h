#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui
{
class Text;
}
namespace TavrikLib::SharedLogic::Modules
{
class ItemsRoutingModule;
class ProductsModule;
class ShopModule;
class SuppliesModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok::UI
{

class Messages;
class NewButton;

/// The aid kits owned against the most one may hold ("2/3"); a tap offers to buy one more after a confirmation.
/// Main thread only.
class SupplySlot final : public platform::core::Component
{
public:
	static constexpr const char* AidKitItemId = "Supply_AidKit";
	static constexpr const char* AidKitProductId = "Product_AidKit";

	/// Set in the template.
	platform::core::Handle<NewButton> _button;
	platform::core::Handle<platform::ui::Text> _countText;

	void RefreshCount();
	void OnSlotClick();

protected:
	void Awake() override;
	void Start() override;
	void OnEnable() override;
	void OnDisable() override;
	void OnDestroy() override;

private:
	void OnSupplyChanged(std::string supplyId, int32_t count);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::ProductsModule> products;
	std::shared_ptr<Messages> messages;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ShopModule> shop;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::SuppliesModule> supplies;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ItemsRoutingModule> routing;
};

} // namespace Zarnok::UI
