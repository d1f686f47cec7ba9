/*
 * Fills a container with one row per ingredient, each comparing what the player owns with what is
 * required. The row pool is made by the first ShowSelected that finds both the template and the
 * container, and later calls reuse it. Counts are read from the items module during the call, so a
 * changed inventory shows after the next ShowSelected.
 */
#include "ui/meta/equipment/CraftScreenResourcesBox.h"

#include "libs/utils/StringCache.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/modules/ItemData.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/equipment/ResourceRows.h"

namespace Zarnok::UI
{

void CraftScreenResourcesBox::RegisterTypes()
{
	static const bool registered = []
	{
		ResourceRow::RegisterTypes();
		platform::core::DocumentTypes::RegisterComponent<CraftScreenResourcesBox>(
			"CraftScreenResourcesBox", "Zarnok.UI.CraftScreenResourcesBox")
			.Field("_template", &CraftScreenResourcesBox::rowTemplate)
			.Field("_container", &CraftScreenResourcesBox::container);
		return true;
	}();
	(void)registered;
}

// Defined here because the header only forward-declares ResourceRows, and the unique_ptr needs the
// complete type to delete it.
CraftScreenResourcesBox::CraftScreenResourcesBox() = default;
CraftScreenResourcesBox::~CraftScreenResourcesBox() = default;

const std::vector<ResourceRow*>& CraftScreenResourcesBox::Shown() const
{
	// Static, so the returned reference stays valid when no pool exists yet.
	static const std::vector<ResourceRow*> none;
	return rows != nullptr ? rows->Shown() : none;
}

void CraftScreenResourcesBox::ShowSelected(const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& resources)
{
	if (rows == nullptr && rowTemplate.Get() != nullptr && container.Get() != nullptr)
	{
		rows = std::make_unique<ResourceRows>(*rowTemplate.Get(), container->GetTransform());
	}
	const auto items = DependencyInjectionCore::ContainerHolder::Container()
	                       .Resolve<TavrikLib::SharedLogic::Modules::ItemsRoutingModule>();
	if (rows == nullptr || items == nullptr)
	{
		return;
	}
	rows->Release();
	for (const auto& resource : resources)
	{
		const std::string itemId = resource.ItemId.value_or("");
		const int32_t owned = items->GetItemCount(itemId);
		// With 3 owned and 5 required, 3 < 5 picks the red format and the text reads 3 / 5. With 5
		// owned the strict comparison fails and the count is white.
		rows->Add(itemId,
		          StringCache::ConcatFormatClean(owned < resource.Count ? "<color=red>{0}</color> / {1}"
		                                                                : "<color=white>{0}</color> / {1}",
		                                         owned, resource.Count),
		          resource.Count);
	}
}

} // namespace Zarnok::UI
