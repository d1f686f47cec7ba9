/*
 * Makes the objectives overlay's components and their template fields known to the document type
 * registry. The shared toolkit parts register themselves through their own RegisterType, while the
 * overlay's classes are described here member by member. All of it happens while one
 * function-local static is initialised.
 */
#include "ui/match/objectives/ObjectivesComponentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/toolkit/ValueLabel.h"
#include "ui/framework/toolkit/WidgetAnimator.h"
#include "ui/framework/widgets/RichTextLocalizer.h"
#include "ui/match/objectives/ExterminationTimerWidget.h"
#include "ui/match/objectives/ExtractionZoneItem.h"
#include "ui/match/objectives/ExtractionZoneWidget.h"
#include "ui/match/objectives/ObjectivesOverlay.h"
#include "ui/match/objectives/RadialFillSpriteController.h"

namespace Zarnok::UI
{

void RegisterObjectivesComponentTypes()
{
	// The lambda's result only gives the static something to hold; the work is its side effect,
	// which the language runs a single time.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		OlvernLib::UI::ValueLabel::RegisterType();
		OlvernLib::UI::WidgetAnimator::RegisterType();
		RichTextLocalizer::RegisterType();
		// The overlay tests each of these four handles before use, so a template that leaves one
		// out loses that part of the display and nothing else.
		DocumentTypes::RegisterComponent<ObjectivesOverlay>("ObjectivesOverlay", "Zarnok.UI.ObjectivesOverlay")
			.Field("extractionTimerAnimator", &ObjectivesOverlay::extractionTimerAnimator)
			.Field("extractionTimerLabel", &ObjectivesOverlay::extractionTimerLabel)
			.Field("dangerZoneObject", &ObjectivesOverlay::dangerZoneObject)
			.Field("extractionHintCanvas", &ObjectivesOverlay::extractionHintCanvas);
		// Only the label comes from the template; the timer fetches the countdown's manager and
		// the colours from the container in its Awake.
		DocumentTypes::RegisterComponent<ExterminationTimerWidget>("ExterminationTimerWidget",
		                                                           "Zarnok.UI.ExterminationTimerWidget")
			.Field("valueText", &ExterminationTimerWidget::valueText);
		// The two sprite fields are plain names, not sprite references: the row looks them up in
		// the sprite database when its sign changes.
		DocumentTypes::RegisterComponent<ExtractionZoneItem>("ExtractionZoneItem", "Zarnok.UI.ExtractionZoneItem")
			.Field("nameLabel", &ExtractionZoneItem::nameLabel)
			.Field("warningIcon", &ExtractionZoneItem::warningIcon)
			.Field("warningOffSprite", &ExtractionZoneItem::warningOffSprite)
			.Field("warningOnSprite", &ExtractionZoneItem::warningOnSprite)
			.Field("statusLabel", &ExtractionZoneItem::statusLabel)
			.Field("statusIcon", &ExtractionZoneItem::statusIcon);
		// Both order and length of this list matter: the order decides which zone a row gets, and
		// a template with 5 rows lists at most 5 zones.
		DocumentTypes::RegisterComponent<ExtractionZoneWidget>("ExtractionZoneWidget", "Zarnok.UI.ExtractionZoneWidget")
			.Field("items", &ExtractionZoneWidget::items);
		// The field strings repeat the members' mixed capitalisation exactly, upper case for the
		// renderers and lower case for the colours.
		DocumentTypes::RegisterComponent<RadialFillSpriteController>("RadialFillSpriteController",
		                                                             "Zarnok.UI.RadialFillSpriteController")
			.Field("FgRenderer", &RadialFillSpriteController::FgRenderer)
			.Field("BgRenderer", &RadialFillSpriteController::BgRenderer)
			.Field("fgColor", &RadialFillSpriteController::fgColor)
			.Field("bgColor", &RadialFillSpriteController::bgColor);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
