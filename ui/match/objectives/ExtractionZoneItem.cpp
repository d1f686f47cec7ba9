/*
 * Fills one row of the zone list and keeps its warning sign in step with the zone's contest. Bind
 * stores the zone and writes the name once; from then on LateUpdate evaluates the sign anew.
 * ShowWarning remembers the last state, so sprites are looked up only on a change.
 */
#include "ui/match/objectives/ExtractionZoneItem.h"

#include "match/world/ExtractionZone.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberFormat.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"

namespace Zarnok::UI
{

void ExtractionZoneItem::Bind(ExtractionZone& zone, int index)
{
	target = &zone;
	hasTarget = true;
	if (platform::ui::Text* label = nameLabel.Get())
	{
		// Index 4 becomes "05", giving "EXFIL05" and the object's name; if formatting yields no
		// value, the plain number stands in.
		const std::string number =
			platform::runtime::FormatInt64(index + 1, IndexFormat).value_or(std::to_string(index + 1));
		label->SetText(platform::runtime::Format(NameFormat, number, zone.Object().Name()));
	}
	UpdateDisplay();
}

void ExtractionZoneItem::UpdateDisplay()
{
	// Once the zone is gone the sign stays as last shown.
	if (const ExtractionZone* zone = target.Get())
	{
		const ContestData* primary = zone->TryGetPrimaryContestData();
		// No primary contest and one still at progress 0 both mean no warning.
		ShowWarning(primary != nullptr && primary->progress > 0.0f);
	}
}

void ExtractionZoneItem::LateUpdate()
{
	if (hasTarget)
	{
		UpdateDisplay();
	}
}

void ExtractionZoneItem::ShowWarning(bool on)
{
	platform::ui::Image* icon = warningIcon.Get();
	// Before the first display warningShown is empty and equals neither true nor false, so even a
	// first "off" gets through and sets its sprite.
	if (icon == nullptr || warningShown == on)
	{
		return;
	}
	warningShown = on;
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const std::shared_ptr<ZarnokGui> gui =
		container.IsRegistred<ZarnokGui>() ? container.Resolve<ZarnokGui>() : nullptr;
	if (gui != nullptr && gui->Sprites() != nullptr)
	{
		icon->SetSprite(gui->Sprites()->GetSprite(on ? warningOnSprite : warningOffSprite));
	}
}

} // namespace Zarnok::UI
