#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui
{
class Sprite;
}

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace TavrikLib::SharedLogic::Modules
{
class ItemsRoutingModule;
class ProductsModule;
class ShopModule;
class SuppliesModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok
{
class Definitions;
}

namespace Zarnok::UI
{

class ShopDialogs;
class SpritesDatabase;

/// The services the shop lists read, resolved from the root container; any may be missing (null).
struct ShopServices
{
	std::shared_ptr<const Zarnok::Definitions> Definitions;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ShopModule> ShopModule;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ItemsRoutingModule> ItemsRoutingModule;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::ProductsModule> ProductsModule;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::SuppliesModule> SuppliesModule;
	std::shared_ptr<TavrikLib::Localization::ILocalization> Localization;
	/// The screen manager's sprites; borrowed from the manager the container holds.
	const SpritesDatabase* Sprites = nullptr;
	std::shared_ptr<ShopDialogs> Dialogs;

	static ShopServices Resolve();

	/// The text of key (the key itself without localisation).
	std::string Text(std::string_view key) const;
	/// The named sprite; null without a sprite database.
	std::shared_ptr<const platform::ui::Sprite> Sprite(std::string_view name) const;
};

} // namespace Zarnok::UI
