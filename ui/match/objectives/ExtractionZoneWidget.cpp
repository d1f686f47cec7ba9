/*
 * Pairs the template's rows with the raid's zones by position, once, in Start. Zones that spawn
 * later are therefore not picked up by this widget.
 */
#include "ui/match/objectives/ExtractionZoneWidget.h"

#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "platform/core/SceneObject.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/match/objectives/ExtractionZoneItem.h"

namespace Zarnok::UI
{

void ExtractionZoneWidget::Start()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const ExtractionManager* extraction =
		container.IsRegistred<ExtractionManager>() ? container.Resolve<ExtractionManager>().get() : nullptr;
	const std::size_t zoneCount = extraction != nullptr ? extraction->Zones().size() : 0;
	for (std::size_t index = 0; index < items.size(); ++index)
	{
		ExtractionZoneItem* item = items[index].Get();
		if (item == nullptr)
		{
			continue;
		}
		// The index test guards the shorter list: with 3 zones and 5 rows, rows 3 and 4 get null
		// and are hidden.
		ExtractionZone* zone = index < zoneCount ? extraction->Zones()[index] : nullptr;
		if (zone != nullptr)
		{
			// Bound before it is switched on, so the row does not appear with its template text.
			item->Bind(*zone, static_cast<int>(index));
		}
		item->Object().SetActive(zone != nullptr);
	}
}

} // namespace Zarnok::UI
