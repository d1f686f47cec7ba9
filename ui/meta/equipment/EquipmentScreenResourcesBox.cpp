/*
 * Fills a container with one text row per material. ShowSelected obtains the row list from Rows,
 * which builds it on first use from the two template handles, then releases the rows of the
 * previous call and adds new ones in the order given. Shown reads the same list but does not build
 * it, so it reports nothing until a ShowSelected call has managed to create the list.
 */
#include "ui/meta/equipment/EquipmentScreenResourcesBox.h"

#include "libs/utils/StringCache.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"
#include "ui/meta/equipment/ResourceRows.h"

namespace Zarnok::UI
{

void EquipmentScreenResourcesBox::RegisterTypes()
{
	// The initialiser of a static local runs once, so repeated calls do not register the types
	// again.
	static const bool registered = []
	{
		ResourceRow::RegisterTypes();
		platform::core::DocumentTypes::RegisterComponent<EquipmentScreenResourcesBox>(
			"EquipmentScreenResourcesBox", "Zarnok.UI.EquipmentScreenResourcesBox")
			.Field("_template", &EquipmentScreenResourcesBox::rowTemplate)
			.Field("_container", &EquipmentScreenResourcesBox::container);
		return true;
	}();
	(void)registered;
}

EquipmentScreenResourcesBox::EquipmentScreenResourcesBox() = default;
EquipmentScreenResourcesBox::~EquipmentScreenResourcesBox() = default;

ResourceRows* EquipmentScreenResourcesBox::Rows()
{
	// Built only when both handles resolve; otherwise null is returned and the next call tries
	// again.
	if (rows == nullptr && rowTemplate.Get() != nullptr && container.Get() != nullptr)
	{
		rows = std::make_unique<ResourceRows>(*rowTemplate.Get(), container->GetTransform());
	}
	return rows.get();
}

const std::vector<ResourceRow*>& EquipmentScreenResourcesBox::Shown() const
{
	// Static because the method returns a reference, which must stay valid when no list exists
	// yet.
	static const std::vector<ResourceRow*> none;
	return rows != nullptr ? rows->Shown() : none;
}

void EquipmentScreenResourcesBox::ShowSelected(const std::vector<Zarnok::ProductComponentDef>& resources,
                                               bool showMaxPartsAmountOnly)
{
	ResourceRows* list = Rows();
	if (list == nullptr)
	{
		return;
	}
	list->Release();
	for (const Zarnok::ProductComponentDef& component : resources)
	{
		// With a minimum of 2 and a maximum of 5 the text is "2-5", or "<b>5</b>" in maximum-only
		// mode. The maximum is passed as the last argument in both modes.
		list->Add(component.ItemId,
		          showMaxPartsAmountOnly
		              ? StringCache::ConcatFormatClean("<b>{0}</b>", component.CountMax)
		              : StringCache::ConcatFormatClean("{0}-{1}", component.CountMin, component.CountMax),
		          component.CountMax);
	}
}

} // namespace Zarnok::UI
