/*
 * Fills two kinds of map marker: the hero's, which turns a pivot, and an extraction zone's, which
 * shows a name. Awake fetches the localisation that Bind later uses to turn the zone's key into
 * text.
 */
#include "ui/match/overlays/MapMarkerWidgets.h"

#include "libs/utils/D.h"
#include "match/world/ExtractionZone.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/match/overlays/MapMarkerEntry.h"

namespace Zarnok::UI
{

void HeroMapMarkerWidget::DisplayFacing(float angle)
{
	if (platform::core::Transform* pivot = facingPivot.Get())
	{
		// The sign is flipped here: a hero facing +X passes 90 and the pivot gets a z angle of
		// -90.
		pivot->SetLocalEulerAngles({0.0f, 0.0f, -angle});
	}
}

void ExtractionMapMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& entry)
{
	const auto* extraction = dynamic_cast<const ExtractionMapMarkerEntry*>(&entry);
	const ExtractionZone* zone = extraction != nullptr ? extraction->zone.Get() : nullptr;
	// Covers both an entry of another kind and an extraction entry whose zone handle is empty.
	if (zone == nullptr)
	{
		return;
	}
	// Without a localisation the raw key is shown instead.
	nameText->SetText(localization != nullptr ? localization->Get(zone->nameLocalizationKey)
	                                          : zone->nameLocalizationKey);
}

void ExtractionMapMarkerWidget::Awake()
{
	D::Assert(nameText.Get() != nullptr, "ExtractionMapMarkerWidget: the template sets no nameText");
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	localization = container.Resolve<TavrikLib::Localization::ILocalization>();
}

} // namespace Zarnok::UI
