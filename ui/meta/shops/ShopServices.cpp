/*
 * Gathers what the shop UI needs from the root container into one struct, which then answers text
 * and sprite lookups. Resolve fills it in dependency order, since the dialogs are built from
 * services fetched just before. Text and Sprite fall back when their source is null, so callers
 * needn't check first.
 */
#include "ui/meta/shops/ShopServices.h"

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ProductsModule.h"
#include "shared_logic/modules/ShopModule.h"
#include "shared_logic/modules/SuppliesModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/shops/ShopDialogs.h"

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;

ShopServices ShopServices::Resolve()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	ShopServices services;
	services.Definitions = container.Resolve<Zarnok::Definitions>();
	services.ShopModule = container.Resolve<M::ShopModule>();
	services.ItemsRoutingModule = container.Resolve<M::ItemsRoutingModule>();
	services.ProductsModule = container.Resolve<M::ProductsModule>();
	services.SuppliesModule = container.Resolve<M::SuppliesModule>();
	services.Localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	// The local gui pointer is released on return, so Sprites stays valid only while another
	// owner, the container, keeps the ZarnokGui alive.
	const std::shared_ptr<ZarnokGui> gui = container.Resolve<ZarnokGui>();
	if (gui != nullptr)
	{
		services.Sprites = gui->Sprites();
	}
	// Must follow the Localization and Definitions assignments, or the dialogs would be built with
	// null pointers for both.
	services.Dialogs = std::make_shared<ShopDialogs>(container.Resolve<IGui>(), services.Localization,
	                                                 services.Definitions, container.Resolve<FlowController>());
	return services;
}

std::string ShopServices::Text(std::string_view key) const
{
	return Localization != nullptr ? Localization->Get(key) : std::string(key);
}

std::shared_ptr<const platform::ui::Sprite> ShopServices::Sprite(std::string_view name) const
{
	return Sprites != nullptr ? Sprites->GetSprite(name) : nullptr;
}

} // namespace Zarnok::UI
