#include "ui/meta/equipment/CraftScreenResourcesBox.h"

#include "libs/utils/StringCache.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/Definitions.h"
#include "shared_logic/engine/ILocalization.h"
#include "shared_logic/modules/ItemData.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shell/Container.h"
#include "shell/ContainerHolder.h"
#include "ui/framework/screens/SpritesDatabase.h"
#include "ui/framework/screens/ZarnokGui.h"
#include "ui/framework/toolkit/ChildComponentPool.h"
#include "ui/meta/equipment/CopyFonts.h"

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;

void CraftScreenResource::RegisterTypes()
{
	platform::core::DocumentTypes::RegisterComponent<CraftScreenResource>("CraftScreenResource",
	                                                                      "Zarnok.UI.CraftScreenResource")
		.Field("Icon", &CraftScreenResource::Icon)
		.Field("Amount", &CraftScreenResource::Amount)
		.Field("Name", &CraftScreenResource::Name);
}

void CraftScreenResourcesBox::RegisterTypes()
{
	static const bool registered = []
	{
		CraftScreenResource::RegisterTypes();
		platform::core::DocumentTypes::RegisterComponent<CraftScreenResourcesBox>(
			"CraftScreenResourcesBox", "Zarnok.UI.CraftScreenResourcesBox")
			.Field("_template", &CraftScreenResourcesBox::rowTemplate)
			.Field("_container", &CraftScreenResourcesBox::container);
		return true;
	}();
	(void)registered;
}

CraftScreenResourcesBox::CraftScreenResourcesBox() = default;
CraftScreenResourcesBox::~CraftScreenResourcesBox() = default;

void CraftScreenResourcesBox::ReleaseItems()
{
	for (CraftScreenResource* row : shown)
	{
		pool->ReturnObjectToPool(*row, {});
	}
	shown.clear();
}

void CraftScreenResourcesBox::ShowSelected(const std::vector<Modules::ItemData>& resources)
{
	ReleaseItems();
	if (pool == nullptr && rowTemplate.Get() != nullptr && container.Get() != nullptr)
	{
		pool = std::make_unique<OlvernLib::UI::ChildComponentPool<CraftScreenResource>>(*rowTemplate.Get(),
		                                                                                container->GetTransform());
	}
	DependencyInjectionCore::Container& services = DependencyInjectionCore::ContainerHolder::Container();
	const auto items = services.Resolve<Modules::ItemsRoutingModule>();
	const auto defs = services.Resolve<Zarnok::Definitions>();
	const auto loc = services.Resolve<TavrikLib::Localization::ILocalization>();
	const auto gui = services.Resolve<ZarnokGui>();
	const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
	if (pool == nullptr || items == nullptr || defs == nullptr)
	{
		return;
	}
	for (std::size_t index = 0; index < resources.size(); ++index)
	{
		const std::string itemId = resources[index].ItemId.value_or("");
		CraftScreenResource& row = pool->GetObject();
		CopyFonts(rowTemplate->Object(), row.Object());
		row.GetTransform().SetSiblingIndex(static_cast<int>(index));
		row.ItemId = itemId;
		row.Count = resources[index].Count;
		const Zarnok::ItemDef* const* def = defs->ItemDefDict.Find(itemId);
		if (row.Name.Get() != nullptr)
		{
			const std::string key = def != nullptr ? (*def)->NameLocKey : itemId;
			row.Name->SetText(loc != nullptr ? loc->Get(key) : key);
		}
		if (row.Icon.Get() != nullptr)
		{
			row.Icon->SetSprite(sprites != nullptr && def != nullptr ? sprites->GetSprite((*def)->IconName) : nullptr);
		}
		const int32_t owned = items->GetItemCount(itemId);
		if (row.Amount.Get() != nullptr)
		{
			row.Amount->SetText(StringCache::ConcatFormatClean(owned < row.Count ? "<color=red>{0}</color> / {1}"
			                                                                      : "<color=white>{0}</color> / {1}",
			                                                   owned, row.Count));
		}
		shown.push_back(&row);
	}
}

} // namespace Zarnok::UI
