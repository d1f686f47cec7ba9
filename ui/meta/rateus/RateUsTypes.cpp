/*
 * Describes the rating manager, star and window to the document system, so that their tunable
 * values and object links can come from scenes and templates. The button type is registered first,
 * then the three components.
 */
#include "ui/meta/rateus/RateUsTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/rateus/RateUsManager.h"
#include "ui/meta/rateus/RateUsRatingButton.h"
#include "ui/meta/rateus/RateUsWindow.h"

namespace Zarnok::UI
{

void RegisterRateUsTypes()
{
	// The static local makes repeated calls harmless: the lambda's registrations run on the first
	// call that completes.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		NewButton::RegisterTypes();
		// These values replace the defaults in the class, so the thresholds of 2 and 4 apply where
		// a document sets nothing else.
		DocumentTypes::RegisterComponent<RateUsManager>("RateUsManager", "RateUsManager")
			.Field("_ExtractionsThreshold", &RateUsManager::_ExtractionsThreshold)
			.Field("_OpenUrlRatingThreshold", &RateUsManager::_OpenUrlRatingThreshold)
			.Field("_GooglePlayLink", &RateUsManager::_GooglePlayLink);
		// _ImageTransform is not among the fields; Awake fills it from the image's rect.
		DocumentTypes::RegisterComponent<RateUsRatingButton>("RateUsRatingButton", "RateUsRatingButton")
			.Field("_Button", &RateUsRatingButton::_Button)
			.Field("_Image", &RateUsRatingButton::_Image)
			.Field("_OffColor", &RateUsRatingButton::_OffColor)
			.Field("_OnColor", &RateUsRatingButton::_OnColor)
			.Field("_OnScale", &RateUsRatingButton::_OnScale)
			.Field("_Duration", &RateUsRatingButton::_Duration);
		using W = RateUsWindow;
		// The callbacks and the chosen rating are left out: code sets them at run time through
		// SetCallbacks and star clicks.
		DocumentTypes::RegisterComponent<W>("RateUsWindow", "RateUsWindow")
			.Field("_StarsButtons", &W::_StarsButtons)
			.Field("_RateState", &W::_RateState)
			.Field("_TY4FeedbackState", &W::_TY4FeedbackState)
			.Field("_RatedButtonsGroup", &W::_RatedButtonsGroup)
			.Field("_NotRatedButtonsGroup", &W::_NotRatedButtonsGroup)
			.Field("_RateButton", &W::_RateButton)
			.Field("_RateLaterButton", &W::_RateLaterButton)
			.Field("_RefuseButton", &W::_RefuseButton)
			.Field("_CloseButton", &W::_CloseButton)
			.Field("_DelayPerStar", &W::_DelayPerStar)
			.Field("_StateFadeTime", &W::_StateFadeTime)
			.Field("_ButtonsGroupFadeTime", &W::_ButtonsGroupFadeTime)
			.Field("_HintObject", &W::_HintObject)
			.Field("_HintShowDelay", &W::_HintShowDelay);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
