/*
 * Ties the names used in templates to the marker components and their members.
 * RegisterMarkersComponentTypes is the one entry point: it registers the bar and design types,
 * then the widgets, and last the pool, overlay and display that work with them. Types that serve
 * as a base are registered ahead of those that name them. A once-only static guards the whole
 * sequence, so callers need not know whether it has already run.
 */
#include "ui/match/markers/MarkersComponentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/framework/toolkit/Bar.h"
#include "ui/framework/toolkit/ImageBar.h"
#include "ui/framework/tweeners/UITweenerGroup.h"
#include "ui/match/markers/AttentionMarkerWidget.h"
#include "ui/match/markers/ExtractionMarkerWidget.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"
#include "ui/match/markers/FloatingTextHUDMarkerWidget.h"
#include "ui/match/markers/FloatingTextsDesignsContainer.h"
#include "ui/match/markers/HUDMarkerWidgetPool.h"
#include "ui/match/markers/HUDMarkersDesignContainer.h"
#include "ui/match/markers/HUDMarkersDisplay.h"
#include "ui/match/markers/HUDMarkersOverlay.h"
#include "ui/match/markers/HeroHUDMarkerWidget.h"
#include "ui/match/markers/LocalHeroHUDMarkerWidget.h"
#include "ui/match/markers/MobHUDMarkerWidget.h"
#include "ui/match/markers/NoiseHUDMarkerWidget.h"
#include "ui/match/markers/ObjectiveMarkerWidget.h"

namespace Zarnok::UI
{

namespace
{

// Each quoted field name is what a template refers to, and the member pointer says where the value
// lands. A member may be renamed freely in C++, but changing its quoted name cuts off templates
// that still use the old one. State that a widget builds up while bound is left out.
void RegisterWidgets()
{
	using platform::core::DocumentTypes;
	// Comes first because the widgets below name it as their base.
	DocumentTypes::RegisterComponent<HUDMarkerWidget>("HUDMarkerWidget", "Zarnok.UI.HUDMarkerWidget");
	// Offers templates a name label and no bars, unlike the local hero's widget.
	DocumentTypes::RegisterComponent<OtherHeroHUDMarkerWidget>("OtherHeroHUDMarkerWidget",
	                                                           "Zarnok.UI.OtherHeroHUDMarkerWidget")
		.Base<HUDMarkerWidget>()
		.Field("nameLabel", &OtherHeroHUDMarkerWidget::nameLabel);
	// The C++ base, HeroHUDMarkerWidget, is not registered here. The base given is therefore
	// HUDMarkerWidget, and the inherited nameLabel is listed beside the widget's own three bars.
	DocumentTypes::RegisterComponent<LocalHeroHUDMarkerWidget>("LocalHeroHUDMarkerWidget",
	                                                           "Zarnok.UI.LocalHeroHUDMarkerWidget")
		.Base<HUDMarkerWidget>()
		.Field("nameLabel", &LocalHeroHUDMarkerWidget::nameLabel)
		.Field("healthBar", &LocalHeroHUDMarkerWidget::healthBar)
		.Field("armorBar", &LocalHeroHUDMarkerWidget::armorBar)
		.Field("magazineBar", &LocalHeroHUDMarkerWidget::magazineBar);
	// graphicsGroup receives the alpha worked out from the entry's lifetime, healthBar the health
	// fraction. The design, the bound entry and the vitality are found at run time and so are no
	// fields.
	DocumentTypes::RegisterComponent<MobHUDMarkerWidget>("MobHUDMarkerWidget", "Zarnok.UI.MobHUDMarkerWidget")
		.Base<HUDMarkerWidget>()
		.Field("graphicsGroup", &MobHUDMarkerWidget::graphicsGroup)
		.Field("healthBar", &MobHUDMarkerWidget::healthBar);
	// Besides the parts it draws with, this widget takes its colours, duration and curves from the
	// template, so its look can be tuned without touching code.
	DocumentTypes::RegisterComponent<AttentionMarkerWidget>("AttentionMarkerWidget", "Zarnok.UI.AttentionMarkerWidget")
		.Base<HUDMarkerWidget>()
		.Field("icon", &AttentionMarkerWidget::icon)
		.Field("canvasGroup", &AttentionMarkerWidget::canvasGroup)
		.Field("red", &AttentionMarkerWidget::red)
		.Field("yellow", &AttentionMarkerWidget::yellow)
		.Field("animationDuration", &AttentionMarkerWidget::animationDuration)
		.Field("scaleAnimationCurve", &AttentionMarkerWidget::scaleAnimationCurve)
		.Field("alphaAnimationCurve", &AttentionMarkerWidget::alphaAnimationCurve);
	// Both curves already have linear defaults in the class. The size given to wavesImage matters
	// as well: Awake reads it as the size from which the waves grow.
	DocumentTypes::RegisterComponent<NoiseHUDMarkerWidget>("NoiseHUDMarkerWidget", "Zarnok.UI.NoiseHUDMarkerWidget")
		.Base<HUDMarkerWidget>()
		.Field("iconImage", &NoiseHUDMarkerWidget::iconImage)
		.Field("wavesImage", &NoiseHUDMarkerWidget::wavesImage)
		.Field("arrowPivot", &NoiseHUDMarkerWidget::arrowPivot)
		.Field("graphics", &NoiseHUDMarkerWidget::graphics)
		.Field("canvasGroup", &NoiseHUDMarkerWidget::canvasGroup)
		.Field("scaleAnimation", &NoiseHUDMarkerWidget::scaleAnimation)
		.Field("alphaAnimation", &NoiseHUDMarkerWidget::alphaAnimation);
	DocumentTypes::RegisterComponent<ExtractionMarkerWidget>("ExtractionMarkerWidget",
	                                                         "Zarnok.UI.ExtractionMarkerWidget")
		.Base<HUDMarkerWidget>()
		.Field("pinPivot", &ExtractionMarkerWidget::pinPivot)
		.Field("graphics", &ExtractionMarkerWidget::graphics)
		.Field("compassDirectionObjects", &ExtractionMarkerWidget::compassDirectionObjects)
		.Field("activeColor", &ExtractionMarkerWidget::activeColor)
		.Field("contestedByEnemyColor", &ExtractionMarkerWidget::contestedByEnemyColor)
		.Field("contestedByPlayerColor", &ExtractionMarkerWidget::contestedByPlayerColor)
		.Field("contestedBlinkDuration", &ExtractionMarkerWidget::contestedBlinkDuration)
		.Field("popUpAnimator", &ExtractionMarkerWidget::popUpAnimator)
		.Field("warningAnimator", &ExtractionMarkerWidget::warningAnimator)
		.Field("dangerAnimator", &ExtractionMarkerWidget::dangerAnimator);
	DocumentTypes::RegisterComponent<ObjectiveMarkerWidget>("ObjectiveMarkerWidget", "Zarnok.UI.ObjectiveMarkerWidget")
		.Base<HUDMarkerWidget>()
		.Field("pinPivot", &ObjectiveMarkerWidget::pinPivot)
		.Field("hintText", &ObjectiveMarkerWidget::hintText)
		.Field("popUpAnimator", &ObjectiveMarkerWidget::popUpAnimator);
	// An entry rather than a widget, hence no HUDMarkerWidget base. The mob and noise entries are
	// not registered here; NoiseMarkersFeed, for one, adds its entries from code.
	DocumentTypes::RegisterComponent<FloatingTextHUDMarkerEntry>("FloatingTextHUDMarkerEntry",
	                                                             "Zarnok.UI.FloatingTextHUDMarkerEntry")
		.Field("widgetOffset", &FloatingTextHUDMarkerEntry::widgetOffset);
	DocumentTypes::RegisterComponent<FloatingTextHUDMarkerWidget>("FloatingTextHUDMarkerWidget",
	                                                              "Zarnok.UI.FloatingTextHUDMarkerWidget")
		.Base<HUDMarkerWidget>()
		.Field("transformPivot", &FloatingTextHUDMarkerWidget::transformPivot)
		.Field("shakePivot", &FloatingTextHUDMarkerWidget::shakePivot)
		.Field("textField", &FloatingTextHUDMarkerWidget::textField)
		.Field("usualMaterial", &FloatingTextHUDMarkerWidget::usualMaterial)
		.Field("outlineMaterial", &FloatingTextHUDMarkerWidget::outlineMaterial);
}

} // namespace

void RegisterMarkersComponentTypes()
{
	// The initialiser of a function-local static runs once, even if several threads arrive
	// together, so later calls skip straight past it. The stored value serves only as that guard.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		// These types know their own fields and register themselves; calling them here lets one
		// call cover everything the markers need.
		OlvernLib::UI::ImageBar::RegisterType();
		HUDMarkersDesignContainer::RegisterTypes();
		FloatingTextsDesignsContainer::RegisterTypes();
		RegisterWidgets();
		// The result is kept in a variable so that the generic pool can add the fields it owns to
		// this same registration. They are declared there once and not repeated here.
		auto pool = DocumentTypes::RegisterComponent<HUDMarkerWidgetPool>("HUDMarkerWidgetPool",
		                                                                  "Zarnok.UI.HUDMarkerWidgetPool");
		OlvernLib::Pools::GenericComponentPool<HUDMarkerWidget>::DeclareFields(pool);
		DocumentTypes::RegisterComponent<HUDMarkersOverlay>("HUDMarkersOverlay", "Zarnok.UI.HUDMarkersOverlay");
		// Has to precede HUDMarkersDisplay, which names it as its base just below.
		OlvernLib::UI::MarkersDisplay::RegisterType();
		// Each marker kind has a pool field of its own. A new kind needs its widget registered
		// above and its pool added here, or templates cannot supply it.
		DocumentTypes::RegisterComponent<HUDMarkersDisplay>("HUDMarkersDisplay", "Zarnok.UI.HUDMarkersDisplay")
			.Base<OlvernLib::UI::MarkersDisplay>()
			.Field("displayTransform", &HUDMarkersDisplay::displayTransform)
			.Field("floatingTextsWidgetsPool", &HUDMarkersDisplay::floatingTextsWidgetsPool)
			.Field("localHeroesWidgetsPool", &HUDMarkersDisplay::localHeroesWidgetsPool)
			.Field("otherHeroesWidgetsPool", &HUDMarkersDisplay::otherHeroesWidgetsPool)
			.Field("mobsWidgetsPool", &HUDMarkersDisplay::mobsWidgetsPool)
			.Field("noiseWidgetsPool", &HUDMarkersDisplay::noiseWidgetsPool)
			.Field("extractionWidgetsPool", &HUDMarkersDisplay::extractionWidgetsPool)
			.Field("attentionWidgetsPool", &HUDMarkersDisplay::attentionWidgetsPool)
			.Field("objectivesWidgetsPool", &HUDMarkersDisplay::objectivesWidgetsPool);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
