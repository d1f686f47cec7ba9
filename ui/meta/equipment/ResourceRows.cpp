/*
 * Fills a materials list with pooled rows. Add takes a row from the pool, looks up the item's
 * definition, name and sprite, and appends the row to the shown ones; Release hands them all back.
 * A refill is therefore Release followed by one Add per item, and without the Release new rows
 * land after the old ones. The services are resolved again on each Add, and a missing one leaves
 * plainer content instead of failing the row.
 */
#include "ui/meta/equipment/ResourceRows.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/CopyFonts.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/framework/toolkit/ChildComponentPool.h"

namespace Zarnok::UI
{

void ResourceRow::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<ResourceRow>("ResourceRow", "Zarnok.UI.ResourceRow")
			.Field("Icon", &ResourceRow::Icon)
			.Field("Amount", &ResourceRow::Amount)
			.Field("Name", &ResourceRow::Name);
		return true;
	}();
	(void)registered;
}

ResourceRows::ResourceRows(const ResourceRow& rowTemplate, platform::core::Transform& container)
	: rowTemplate(&rowTemplate)
	, pool(std::make_unique<OlvernLib::UI::ChildComponentPool<ResourceRow>>(rowTemplate, container))
{
}

ResourceRows::~ResourceRows() = default;

void ResourceRows::Release()
{
	for (ResourceRow* row : shown)
	{
		// The shown list is the only record here of which rows are in use, so they go back before
		// it is cleared.
		pool->ReturnObjectToPool(*row, {});
	}
	shown.clear();
}

ResourceRow& ResourceRows::Add(const std::string& itemId, std::string_view amount, int32_t count)
{
	DependencyInjectionCore::Container& services = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = services.Resolve<Zarnok::Definitions>();
	const auto loc = services.Resolve<TavrikLib::Localization::ILocalization>();
	const auto gui = services.Resolve<ZarnokGui>();
	const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
	ResourceRow& row = pool->GetObject();
	CopyFonts(rowTemplate->Object(), row.Object());
	// The place follows from the rows already shown: with two out, the next gets index 2. A reused
	// row would otherwise keep its earlier place.
	row.GetTransform().SetSiblingIndex(static_cast<int>(shown.size()));
	row.ItemId = itemId;
	row.Count = count;
	// Find gives a pointer to the stored pointer, null for an unknown id; the id then serves as
	// the name key.
	const Zarnok::ItemDef* const* def = defs != nullptr ? defs->ItemDefDict.Find(itemId) : nullptr;
	if (row.Name.Get() != nullptr)
	{
		// The item's name, as everywhere else the item is shown.
		const std::string key = def != nullptr ? (*def)->NameLocKey : itemId;
		row.Name->SetText(loc != nullptr ? loc->Get(key) : key);
	}
	if (row.Icon.Get() != nullptr)
	{
		// Null is set as well, so a reused row cannot keep its previous item's icon.
		row.Icon->SetSprite(sprites != nullptr && def != nullptr ? sprites->GetSprite((*def)->IconName) : nullptr);
	}
	if (row.Amount.Get() != nullptr)
	{
		row.Amount->SetText(amount);
	}
	shown.push_back(&row);
	return row;
}

} // namespace Zarnok::UI
