/*
 * Ties the overlay components, their config records and the marker pools to the type and field
 * names used by screen templates. RegisterOverlaysComponentTypes is the entry: it registers the
 * controls overlay's own types, then calls RegisterMapTypes for the rest. Each Field call pairs a
 * string with a member pointer. The string is not derived from the member, so renaming a member in
 * C++ leaves the registered name as it was, and a new template field stays unregistered until a
 * line is added here.
 */
#include "ui/match/overlays/OverlaysComponentTypes.h"

#include "match/world/ExtractionZone.h"
#include "match/world/Unit.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/framework/toolkit/Bar.h"
#include "ui/framework/toolkit/ImageBar.h"
#include "ui/match/overlays/ControlsOverlay.h"
#include "ui/match/overlays/DamageIndicationWidget.h"
#include "ui/match/overlays/MapHideButton.h"
#include "ui/match/overlays/MapMarkerEntry.h"
#include "ui/match/overlays/MapMarkerWidgets.h"
#include "ui/match/overlays/MapMarkersDisplay.h"
#include "ui/match/overlays/MapOverlay.h"
#include "ui/match/overlays/MapShowButton.h"
#include "ui/match/overlays/ReloadingWidget.h"
#include "ui/match/overlays/SquatWidget.h"
#include "ui/match/overlays/SupplySlot.h"
#include "ui/match/overlays/SupplyWidget.h"
#include "ui/meta/NewButton.h"

namespace Zarnok::UI
{

namespace
{

// Goes beyond the map: the damage indication, supply, healing progress and map button types are
// registered here too. It has no guard of its own and relies on the static in
// RegisterOverlaysComponentTypes, so a second caller would register everything again.
void RegisterMapTypes()
{
	using platform::core::DocumentTypes;
	// These are the two handles MapOverlay::Awake asserts. The scene controller and the designs
	// are left out because OnEnable resolves them from the container.
	DocumentTypes::RegisterComponent<MapOverlay>("MapOverlay", "Zarnok.UI.MapOverlay")
		.Field("nameText", &MapOverlay::nameText)
		.Field("layoutImage", &MapOverlay::layoutImage);
	// The base display is registered before MapMarkersDisplay names it through Base.
	OlvernLib::UI::MarkersDisplay::RegisterType();
	// The three fields are the ones Awake asserts; mapManager is run-time state set by OnEnable
	// and so has no field here.
	DocumentTypes::RegisterComponent<MapMarkersDisplay>("MapMarkersDisplay", "Zarnok.UI.MapMarkersDisplay")
		.Base<OlvernLib::UI::MarkersDisplay>()
		.Field("displayTransform", &MapMarkersDisplay::displayTransform)
		.Field("extractionWidgetPool", &MapMarkersDisplay::extractionWidgetPool)
		.Field("heroesWidgetPool", &MapMarkersDisplay::heroesWidgetPool);
	// Neither entry kind names a base here, so each lists widgetOffset itself beside its own
	// target. A field shared by both kinds has to be added to both registrations.
	DocumentTypes::RegisterComponent<HeroMapMarkerEntry>("HeroMapMarkerEntry", "Zarnok.UI.HeroMapMarkerEntry")
		.Field("widgetOffset", &HeroMapMarkerEntry::widgetOffset)
		.Field("hero", &HeroMapMarkerEntry::hero);
	DocumentTypes::RegisterComponent<ExtractionMapMarkerEntry>("ExtractionMapMarkerEntry",
	                                                           "Zarnok.UI.ExtractionMapMarkerEntry")
		.Field("widgetOffset", &ExtractionMapMarkerEntry::widgetOffset)
		.Field("zone", &ExtractionMapMarkerEntry::zone);
	// The two widget types are what the pools registered below hand out. Only handles that come
	// from the template are listed; the extraction widget's localisation is resolved in its Awake.
	DocumentTypes::RegisterComponent<HeroMapMarkerWidget>("HeroMapMarkerWidget", "Zarnok.UI.HeroMapMarkerWidget")
		.Field("facingPivot", &HeroMapMarkerWidget::facingPivot);
	DocumentTypes::RegisterComponent<ExtractionMapMarkerWidget>("ExtractionMapMarkerWidget",
	                                                            "Zarnok.UI.ExtractionMapMarkerWidget")
		.Field("nameText", &ExtractionMapMarkerWidget::nameText);
	// The registration is kept in a variable because the pool's fields are added by a separate
	// call, not by chained Field calls.
	auto heroes = DocumentTypes::RegisterComponent<HeroMapMarkerWidgetPool>("HeroMapMarkerWidgetPool",
	                                                                        "Zarnok.UI.HeroMapMarkerWidgetPool");
	// HeroMapMarkerWidgetPool has an empty body, so its template fields are declared by the
	// generic pool for the same widget type. The template argument must match the pool's widget,
	// as it does for the extraction pool below.
	OlvernLib::Pools::GenericComponentPool<HeroMapMarkerWidget>::DeclareFields(heroes);
	auto extractions = DocumentTypes::RegisterComponent<ExtractionMapMarkerWidgetPool>(
		"ExtractionMapMarkerWidgetPool", "Zarnok.UI.ExtractionMapMarkerWidgetPool");
	OlvernLib::Pools::GenericComponentPool<ExtractionMapMarkerWidget>::DeclareFields(extractions);
	using Damage = DamageIndicationWidget;
	// The config structs are plain records rather than components, hence RegisterRecord. Both are
	// registered ahead of the component that has the commonConfigs and segmentsConfigs fields.
	DocumentTypes::RegisterRecord<Damage::CommonConfig>("DamageIndicationCommonConfig",
	                                                    "Zarnok.UI.DamageIndicationWidget.CommonConfig")
		.Field("healthPercentageSpan", &Damage::CommonConfig::healthPercentageSpan)
		.Field("fromAlpha", &Damage::CommonConfig::fromAlpha)
		.Field("toAlpha", &Damage::CommonConfig::toAlpha)
		.Field("blinkRate", &Damage::CommonConfig::blinkRate)
		.Field("soundVolume", &Damage::CommonConfig::soundVolume);
	DocumentTypes::RegisterRecord<Damage::SegmentConfig>("DamageIndicationSegmentConfig",
	                                                     "Zarnok.UI.DamageIndicationWidget.SegmentConfig")
		.Field("axis", &Damage::SegmentConfig::axis)
		.Field("span", &Damage::SegmentConfig::span)
		.Field("image", &Damage::SegmentConfig::image);
	// Ease and duration are separate fields for the segments' in and out phases, while the common
	// image has an ease only; its blink rate is part of CommonConfig.
	DocumentTypes::RegisterComponent<Damage>("DamageIndicationWidget", "Zarnok.UI.DamageIndicationWidget")
		.Field("commonImage", &Damage::commonImage)
		.Field("commonEase", &Damage::commonEase)
		.Field("commonConfigs", &Damage::commonConfigs)
		.Field("segmentsConfigs", &Damage::segmentsConfigs)
		.Field("segmentsInEase", &Damage::segmentsInEase)
		.Field("segmentsInDuration", &Damage::segmentsInDuration)
		.Field("segmentsOutEase", &Damage::segmentsOutEase)
		.Field("segmentsOutDuration", &Damage::segmentsOutDuration);
	// The leading underscores and the capitals of _CanvasGroup belong to the registered names, so
	// the strings must keep this exact spelling.
	DocumentTypes::RegisterComponent<SupplyWidget>("SupplyWidget", "Zarnok.UI.SupplyWidget")
		.Field("_countText", &SupplyWidget::_countText)
		.Field("_progressBar", &SupplyWidget::_progressBar)
		.Field("_CanvasGroup", &SupplyWidget::_CanvasGroup);
	// NewButton registers its own types through its static method, ahead of the components below
	// that have button fields.
	NewButton::RegisterTypes();
	DocumentTypes::RegisterComponent<SupplySlot>("SupplySlot", "Zarnok.UI.SupplySlot")
		.Field("_button", &SupplySlot::_button)
		.Field("_countText", &SupplySlot::_countText);
	DocumentTypes::RegisterComponent<HealingProgressWidget>("HealingProgressWidget", "Zarnok.UI.HealingProgressWidget")
		.Field("_CanvasGroup", &HealingProgressWidget::_CanvasGroup)
		.Field("_progressBar", &HealingProgressWidget::_progressBar);
	DocumentTypes::RegisterComponent<MapShowButton>("MapShowButton", "Zarnok.UI.MapShowButton")
		.Field("overlay", &MapShowButton::overlay);
	DocumentTypes::RegisterComponent<MapHideButton>("MapHideButton", "Zarnok.UI.MapHideButton")
		.Field("button", &MapHideButton::button);
}

} // namespace

void RegisterOverlaysComponentTypes()
{
	// A function-local static runs its initialiser once, even with concurrent first calls, and
	// that is the whole guard; the value itself is not used. If a registration throws, the static
	// stays uninitialised and the next call runs the lambda again from the start. Inside it, the
	// leading :: in the Reloading alias is needed because a plain UI would be found as Zarnok::UI,
	// not as the global UI namespace.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		using Reloading = ::UI::ControlsOverlay::ReloadingWidget;
		// Registered before the read-out below, which has two bar fields.
		OlvernLib::UI::ImageBar::RegisterType();
		DocumentTypes::RegisterComponent<ControlsOverlay>("ControlsOverlay", "Zarnok.UI.ControlsOverlay")
			.Field("settingsButton", &ControlsOverlay::settingsButton);
		DocumentTypes::RegisterComponent<SquatWidget>("SquatWidget", "Zarnok.UI.SquatWidget")
			.Field("squattingState", &SquatWidget::squattingState)
			.Field("standState", &SquatWidget::standState);
		// Named apart from the combat subsystem's reload ring.
		DocumentTypes::RegisterComponent<Reloading>("ControlsReloadingWidget", "UI.ControlsOverlay.ReloadingWidget")
			.Field("backImage", &Reloading::backImage)
			.Field("iconImage", &Reloading::iconImage)
			.Field("frameImage", &Reloading::frameImage)
			.Field("magazineBar", &Reloading::magazineBar)
			.Field("reloadBar", &Reloading::reloadBar)
			.Field("magazineAmmoText", &Reloading::magazineAmmoText)
			.Field("totalAmmoText", &Reloading::totalAmmoText)
			.Field("totalAmmoGraphics", &Reloading::totalAmmoGraphics)
			.Field("backColorAnyAmmo", &Reloading::backColorAnyAmmo)
			.Field("backColorNoAmmo", &Reloading::backColorNoAmmo)
			.Field("iconColorAnyAmmo", &Reloading::iconColorAnyAmmo)
			.Field("iconColorNoAmmo", &Reloading::iconColorNoAmmo)
			.Field("frameColorAnyAmmo", &Reloading::frameColorAnyAmmo)
			.Field("frameColorNoAmmo", &Reloading::frameColorNoAmmo);
		// Kept inside the lambda so that the map types share the same once-only guard.
		RegisterMapTypes();
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
