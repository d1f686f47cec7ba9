/*
 * Supplies the map-specific parts of a marker display: which camera projects, which entries count,
 * and which pool lends and takes back a widget. The entry's dynamic type picks the pool on the way
 * out and the widget's dynamic type picks it on the way back, so the two chains must cover the
 * same kinds. OnEnable requests the map camera and OnDisable releases it, using the manager
 * remembered in between.
 */
#include "ui/match/overlays/MapMarkersDisplay.h"

#include "libs/utils/D.h"
#include "match/world/MapManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/match/overlays/MapMarkerEntry.h"
#include "ui/match/overlays/MapMarkerWidgets.h"

#include <stdexcept>

namespace Zarnok::UI
{

platform::render::Camera* MapMarkersDisplay::ResolveCamera()
{
	// Looked up anew on each call, so this works independently of the mapManager handle that
	// OnEnable fills.
	const auto manager = DependencyInjectionCore::ContainerHolder::Container().Resolve<MapManager>();
	platform::core::SceneObject* camera = manager != nullptr ? manager->mapCamera.Get() : nullptr;
	return camera != nullptr ? camera->GetComponent<platform::render::Camera>() : nullptr;
}

bool MapMarkersDisplay::EntryIsValid(const OlvernLib::UI::MarkerEntry& entry) const
{
	return dynamic_cast<const MapMarkerEntry*>(&entry) != nullptr;
}

OlvernLib::UI::MarkerWidget& MapMarkersDisplay::GetWidgetInstance(OlvernLib::UI::MarkerEntry& entry)
{
	if (dynamic_cast<const ExtractionMapMarkerEntry*>(&entry) != nullptr)
	{
		return extractionWidgetPool->Allocate(displayTransform.Get(), false);
	}
	if (dynamic_cast<const HeroMapMarkerEntry*>(&entry) != nullptr)
	{
		return heroesWidgetPool->Allocate(displayTransform.Get(), false);
	}
	// EntryIsValid accepts any MapMarkerEntry, but only two kinds have a pool. A new kind needs a
	// branch here and one in RemoveWidgetInstance, or it ends in this throw.
	throw std::logic_error("MapMarkersDisplay: no widget for a map marker of this kind");
}

void MapMarkersDisplay::RemoveWidgetInstance(OlvernLib::UI::MarkerWidget& widget)
{
	if (auto* extraction = dynamic_cast<ExtractionMapMarkerWidget*>(&widget))
	{
		extractionWidgetPool->Deallocate(*extraction);
		return;
	}
	if (auto* hero = dynamic_cast<HeroMapMarkerWidget*>(&widget))
	{
		heroesWidgetPool->Deallocate(*hero);
		return;
	}
	throw std::logic_error("MapMarkersDisplay: a widget of no map marker pool was returned");
}

void MapMarkersDisplay::Awake()
{
	D::Assert(displayTransform.Get() != nullptr, "MapMarkersDisplay: the template sets no displayTransform");
	D::Assert(extractionWidgetPool.Get() != nullptr && heroesWidgetPool.Get() != nullptr,
	          "MapMarkersDisplay: the template sets no extractionWidgetPool or heroesWidgetPool");
}

void MapMarkersDisplay::OnEnable()
{
	const auto manager = DependencyInjectionCore::ContainerHolder::Container().Resolve<MapManager>();
	// Remembered so that OnDisable releases the camera on the same manager that was asked,
	// whatever the container resolves to by then.
	mapManager = manager.get();
	if (manager != nullptr)
	{
		manager->RequestCamera(*this);
	}
}

void MapMarkersDisplay::OnDisable()
{
	// The handle is null when OnEnable found no manager or the manager is gone; there is then
	// nothing to release.
	if (MapManager* manager = mapManager.Get())
	{
		manager->UnrequestCamera(*this);
	}
	mapManager = nullptr;
}

} // namespace Zarnok::UI
