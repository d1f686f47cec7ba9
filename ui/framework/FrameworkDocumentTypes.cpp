/*
 * Registers the framework's UI components with the document system, so that templates can name
 * them and fill their fields. RegisterFrameworkTypes is the entry point: on its first call it
 * registers the platform's UI types, then runs Register, which calls RegisterTweeners partway
 * through. An entry ties a short name and a qualified name to a C++ type, and its Field calls tie
 * a text key to a member pointer. Animation event handlers of the message box are registered in
 * the same pass. A new template field needs a Field line here, and a private one also needs the
 * friend declaration in its class.
 */
#include "ui/framework/FrameworkDocumentTypes.h"

#include "platform/anim/AnimationEvents.h"
#include "platform/core/DocumentTypes.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEffects.h"
#include "platform/ui/UIParticles.h"
#include "platform/ui/UiTypes.h"
#include "ui/framework/CanvasGroupFader.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/GenericRichMessageBoxView.h"
#include "ui/framework/GenericStatusMessage.h"
#include "ui/framework/NotificationGui.h"
#include "ui/framework/PopUpBackgroundAnim.h"
#include "ui/framework/SpriteImageLoader.h"
#include "ui/framework/textures/RawImageLoader.h"
#include "ui/framework/textures/TexturePreloader.h"
#include "ui/framework/tweeners/ColorSequenceTweener.h"
#include "ui/framework/tweeners/GenericTweeners.h"
#include "ui/framework/tweeners/UITweenerGroup.h"

namespace Zarnok::UI
{

/// Friend of the registered types: field registration needs their private members.
struct FrameworkDocumentTypes
{
	// Has no guard against repeated registration; it relies on being reached through Register,
	// inside the one-time pass.
	static void RegisterTweeners()
	{
		using platform::core::DocumentTypes;
		// The string is the key a template uses and the member pointer is where the value goes.
		// Renaming the C++ member leaves existing templates valid as long as the string stays the
		// same.
		DocumentTypes::RegisterComponent<GenericAlphaTweener>("GenericAlphaTweener", "Zarnok.UI.GenericAlphaTweener")
			.Field("duration", &GenericAlphaTweener::duration)
			.Field("ease", &GenericAlphaTweener::ease)
			.Field("targetType", &GenericAlphaTweener::targetType)
			.Field("targetCanvasGroup", &GenericAlphaTweener::targetCanvasGroup)
			.Field("targetGraphic", &GenericAlphaTweener::targetGraphic)
			.Field("fromAlpha", &GenericAlphaTweener::fromAlpha)
			.Field("toAlpha", &GenericAlphaTweener::toAlpha);
		// Both the vector pair and the scalar pair can be set from a template, next to the
		// isUniform flag, so an entry may carry values for both forms.
		DocumentTypes::RegisterComponent<GenericScaleTweener>("GenericScaleTweener", "Zarnok.UI.GenericScaleTweener")
			.Field("duration", &GenericScaleTweener::duration)
			.Field("ease", &GenericScaleTweener::ease)
			.Field("pivot", &GenericScaleTweener::pivot)
			.Field("isUniform", &GenericScaleTweener::isUniform)
			.Field("fromScaleVector", &GenericScaleTweener::fromScaleVector)
			.Field("toScaleVector", &GenericScaleTweener::toScaleVector)
			.Field("fromScaleScalar", &GenericScaleTweener::fromScaleScalar)
			.Field("toScaleScalar", &GenericScaleTweener::toScaleScalar);
		DocumentTypes::RegisterComponent<GenericShineTweener>("GenericShineTweener", "Zarnok.UI.GenericShineTweener")
			.Field("duration", &GenericShineTweener::duration)
			.Field("ease", &GenericShineTweener::ease)
			.Field("shiner", &GenericShineTweener::shiner)
			.Field("valueSpan", &GenericShineTweener::valueSpan);
		// Takes no ease, unlike the alpha, scale and shine entries; the shape of the motion is
		// described by strength, vibrato, randomness and fadeOut.
		DocumentTypes::RegisterComponent<GenericShakeTweener>("GenericShakeTweener", "Zarnok.UI.GenericShakeTweener")
			.Field("pivot", &GenericShakeTweener::pivot)
			.Field("duration", &GenericShakeTweener::duration)
			.Field("strength", &GenericShakeTweener::strength)
			.Field("vibrato", &GenericShakeTweener::vibrato)
			.Field("randomness", &GenericShakeTweener::randomness)
			.Field("snapping", &GenericShakeTweener::snapping)
			.Field("fadeOut", &GenericShakeTweener::fadeOut)
			.Field("randomnessMode", &GenericShakeTweener::randomnessMode);
		// The particles are all a template can set here; there is no duration or ease key.
		DocumentTypes::RegisterComponent<GenericParticlesTweener>("GenericParticlesTweener",
		                                                          "Zarnok.UI.GenericParticlesTweener")
			.Field("particles", &GenericParticlesTweener::particles);
		// Registered as a record, not as a component, because NodeConfig is a value type nested in
		// ColorSequenceTweener and is not attached to an object by itself. Its qualified name
		// includes the enclosing class.
		DocumentTypes::RegisterRecord<ColorSequenceTweener::NodeConfig>("NodeConfig",
		                                                                "Zarnok.UI.ColorSequenceTweener.NodeConfig")
			.Field("mode", &ColorSequenceTweener::NodeConfig::mode)
			.Field("color", &ColorSequenceTweener::NodeConfig::color)
			.Field("duration", &ColorSequenceTweener::NodeConfig::duration)
			.Field("ease", &ColorSequenceTweener::NodeConfig::ease);
		// Timing is absent at this level: duration and ease are keys of NodeConfig, so they are
		// given per node.
		DocumentTypes::RegisterComponent<ColorSequenceTweener>("ColorSequenceTweener", "Zarnok.UI.ColorSequenceTweener")
			.Field("graphic", &ColorSequenceTweener::graphic)
			.Field("nodes", &ColorSequenceTweener::nodes);
		DocumentTypes::RegisterComponent<UITweenerGroup>("UITweenerGroup", "Zarnok.UI.UITweenerGroup")
			.Field("members", &UITweenerGroup::members);
	}

	// Called from the initialiser in RegisterFrameworkTypes, which is what keeps it to a single
	// run. Calling it directly would register the same names again.
	static void Register()
	{
		using platform::core::DocumentTypes;
		// Only what a template can know is listed. The gui pointer, the view, the press actions
		// and the auto-hide flag are filled at run time by Show, Awake and Setup.
		DocumentTypes::RegisterComponent<GenericRichMessageBoxScreen>("GenericRichMessageBoxScreen",
		                                                              "Zarnok.UI.GenericRichMessageBoxScreen")
			.Field("enableSound", &GenericRichMessageBoxScreen::enableSound)
			.Field("playerId", &GenericRichMessageBoxScreen::playerId)
			.Field("playerIdContainer", &GenericRichMessageBoxScreen::playerIdContainer)
			.Field("buttonA", &GenericRichMessageBoxScreen::buttonA)
			.Field("buttonB", &GenericRichMessageBoxScreen::buttonB);
		// The view has its own buttonA and buttonB, separate from the screen's fields of the same
		// name, so filling one pair does not fill the other. The screen's pair is the one Awake
		// connects to the press handlers.
		DocumentTypes::RegisterComponent<GenericRichMessageBoxView>("GenericRichMessageBoxView",
		                                                            "Zarnok.UI.GenericRichMessageBoxView")
			.Field("caption", &GenericRichMessageBoxView::caption)
			.Field("description", &GenericRichMessageBoxView::description)
			.Field("buttonLabelA", &GenericRichMessageBoxView::buttonLabelA)
			.Field("buttonLabelB", &GenericRichMessageBoxView::buttonLabelB)
			.Field("icon", &GenericRichMessageBoxView::icon)
			.Field("buttonA", &GenericRichMessageBoxView::buttonA)
			.Field("buttonB", &GenericRichMessageBoxView::buttonB);
		RegisterTweeners();
		// The name must equal the function name stored in the animation clips. The same text is
		// also held in BlockAutoHideEvent in the message box source, which searches the opening
		// clip for it, so a rename has to change both places and the clips.
		platform::anim::AnimationEvents::Register("OnAnimEventBlockAutoHide",
		                                          &GenericRichMessageBoxScreen::OnAnimEventBlockAutoHide);
		platform::anim::AnimationEvents::Register("OnAnimEventUnblockAutoHide",
		                                          &GenericRichMessageBoxScreen::OnAnimEventUnblockAutoHide);
		DocumentTypes::RegisterComponent<TexturePreloader>("TexturePreloader", "Zarnok.UI.TexturePreloader")
			.Field("assetNames", &TexturePreloader::assetNames);
		DocumentTypes::RegisterComponent<SpriteImageLoader>("SpriteImageLoader", "Zarnok.UI.SpriteImageLoader")
			.Field("spriteName", &SpriteImageLoader::spriteName);
		DocumentTypes::RegisterComponent<RawImageLoader>("RawImageLoader", "Zarnok.UI.RawImageLoader")
			.Field("assetName", &RawImageLoader::assetName)
			.Field("isUseDefaultColor", &RawImageLoader::isUseDefaultColor)
			.Field("defaultColor", &RawImageLoader::defaultColor)
			.Field("colorBeforeLoad", &RawImageLoader::colorBeforeLoad);
		// The qualified name starts with TavrikLib although the class lives in Zarnok::UI, so it
		// cannot be derived from the namespace. The target alpha has no key: a fader made from a
		// template starts with target 0 until code sets another.
		DocumentTypes::RegisterComponent<CanvasGroupFader>("CanvasGroupFader", "TavrikLib.CanvasGroupFader")
			.Field("canvasGroup", &CanvasGroupFader::canvasGroup)
			.Field("smoothTime", &CanvasGroupFader::smoothTime)
			.Field("useUnscaledDeltaTime", &CanvasGroupFader::useUnscaledDeltaTime);
		DocumentTypes::RegisterComponent<PopUpBackgroundAnim>("PopUpBackgroundAnim", "TavrikLib.PopUpBackgroundAnim")
			.Field("smoothTime", &PopUpBackgroundAnim::smoothTime)
			.Field("useUnscaledDeltaTime", &PopUpBackgroundAnim::useUnscaledDeltaTime)
			.Field("blurCoeff", &PopUpBackgroundAnim::blurCoeff);
		// Has no field keys, so a template can attach this component but sets nothing on it
		// through this entry.
		DocumentTypes::RegisterComponent<NotificationGui>("NotificationGui", "Zarnok.UI.NotificationGui");
		DocumentTypes::RegisterComponent<GenericStatusMessage>("GenericStatusMessage", "Zarnok.UI.GenericStatusMessage")
			.Field("text", &GenericStatusMessage::text);
	}
};

void RegisterFrameworkTypes()
{
	// A function-local static runs its initialiser once, even with competing first callers. If the
	// initialiser throws, the static stays uninitialised and the next call tries again.
	static const bool registered = []
	{
		// The platform's types go first, so they are already known when the framework's own
		// components are registered.
		platform::ui::RegisterUiComponentTypes();
		FrameworkDocumentTypes::Register();
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
