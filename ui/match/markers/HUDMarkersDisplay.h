#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "ui/framework/toolkit/MarkersDisplay.h"

namespace Zarnok
{
class PlayersManager;
class Unit;
} // namespace Zarnok

namespace Zarnok::UI
{

class HUDMarkerWidgetPool;

/// The markers display of the raid: shows only the HUD's entries, each kind from its own widget pool, and measures
/// bearings and distances from the locally observed unit (the camera until there is one). Main thread only.
class HUDMarkersDisplay final : public OlvernLib::UI::MarkersDisplay
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::RectTransform> displayTransform;
	platform::core::Handle<HUDMarkerWidgetPool> floatingTextsWidgetsPool;
	platform::core::Handle<HUDMarkerWidgetPool> localHeroesWidgetsPool;
	platform::core::Handle<HUDMarkerWidgetPool> otherHeroesWidgetsPool;
	platform::core::Handle<HUDMarkerWidgetPool> mobsWidgetsPool;
	platform::core::Handle<HUDMarkerWidgetPool> noiseWidgetsPool;
	platform::core::Handle<HUDMarkerWidgetPool> extractionWidgetsPool;
	platform::core::Handle<HUDMarkerWidgetPool> attentionWidgetsPool;
	platform::core::Handle<HUDMarkerWidgetPool> objectivesWidgetsPool;

protected:
	platform::ui::RectTransform& DisplayTransform() override;
	bool EntryIsValid(const OlvernLib::UI::MarkerEntry& entry) const override;
	/// Throws std::logic_error for an entry of no HUD kind.
	OlvernLib::UI::MarkerWidget& GetWidgetInstance(OlvernLib::UI::MarkerEntry& entry) override;
	/// Throws std::logic_error for a widget of no HUD kind.
	void RemoveWidgetInstance(OlvernLib::UI::MarkerWidget& widget) override;

	/// The base's start-up, then the compass pivot follows the players manager's observed unit.
	void Start() override;
	void OnDestroy() override;

private:
	/// The pool of the kind of entry; nullptr for none.
	HUDMarkerWidgetPool* PoolOf(const OlvernLib::UI::MarkerEntry& entry) const;
	HUDMarkerWidgetPool* PoolOf(const OlvernLib::UI::MarkerWidget& widget) const;
	void OnLocalObservedUnitChanged(Unit& unit);

	platform::core::Handle<PlayersManager> players;
	Event<Unit&>::Handler observedHandler;
};

} // namespace Zarnok::UI
