#pragma once

#include "platform/core/Handle.h"
#include "ui/framework/toolkit/MarkersDisplay.h"

namespace Zarnok
{
class MapManager;
}

namespace Zarnok::UI
{

class ExtractionMapMarkerWidgetPool;
class HeroMapMarkerWidgetPool;

/// The markers of the raid map: the map's entries alone, projected through the map camera of the root container's
/// map manager, each kind with a widget from its pool. World mode only: an entry outside the map camera's padded
/// view has no widget. While enabled it holds the map camera on. Main thread only.
class MapMarkersDisplay final : public OlvernLib::UI::MarkersDisplay
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::RectTransform> displayTransform;
	platform::core::Handle<ExtractionMapMarkerWidgetPool> extractionWidgetPool;
	platform::core::Handle<HeroMapMarkerWidgetPool> heroesWidgetPool;

protected:
	/// The camera on the map manager's map camera object; null without a manager or camera.
	platform::render::Camera* ResolveCamera() override;
	platform::ui::RectTransform& DisplayTransform() override { return *displayTransform; }
	/// True only for map entries.
	bool EntryIsValid(const OlvernLib::UI::MarkerEntry& entry) const override;
	/// From the pool of the entry's kind; throws std::logic_error for any other kind.
	OlvernLib::UI::MarkerWidget& GetWidgetInstance(OlvernLib::UI::MarkerEntry& entry) override;
	/// Back to the pool of its kind; throws std::logic_error for any other kind.
	void RemoveWidgetInstance(OlvernLib::UI::MarkerWidget& widget) override;

	/// Asserts that the template set the display transform and both pools.
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	platform::core::Handle<MapManager> mapManager;
};

} // namespace Zarnok::UI
