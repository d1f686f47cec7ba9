/*
 * Declares the touch control components to the document type registry, pairing C++ members with
 * the field names documents use. Order matters: the platform's UI, joystick and touch button types
 * come first, then JoystickWidget ahead of TagTeamJoystick, which names it as base. A lookup of
 * JoystickWidget keeps the types listed here from being registered twice.
 */
#include "ui/match/controls/ControlsComponentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/input/DynamicJoystick.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButtonTouch.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"
#include "ui/match/controls/DragHoldPassResolver.h"
#include "ui/match/controls/JoystickWidget.h"
#include "ui/match/controls/OnScreenStick.h"
#include "ui/match/controls/OnScreenStickDisplay.h"
#include "ui/match/controls/RotatedFillImage.h"
#include "ui/match/controls/TagTeamJoystick.h"
#include "ui/match/controls/VoidGraphic.h"

namespace Zarnok::UI
{

void RegisterControlsComponentTypes()
{
	using platform::core::DocumentTypes;
	// These three calls sit before the guard and run on each call; the guard speaks for this
	// function's own types.
	platform::ui::RegisterUiComponentTypes();
	platform::input::DynamicJoystick::RegisterTypes();
	platform::ui::OnScreenButtonTouch::RegisterTypes();
	// JoystickWidget is the first type registered below, so finding it stands for the whole set. A
	// type added to this function belongs after this check, or a second call would register it
	// again.
	if (platform::runtime::TypeRegistry::Of<JoystickWidget>() != nullptr)
	{
		return;
	}
	// The builder is kept in a variable so that OnScreenControl's helper can add the control path
	// field to it afterwards.
	auto joystick = DocumentTypes::RegisterComponent<JoystickWidget>("JoystickWidget", "Zarnok.UI.JoystickWidget")
	                    .Field("maxOffsetRadius", &JoystickWidget::maxOffsetRadius)
	                    .Field("deathZone", &JoystickWidget::deathZone)
	                    .Field("handleRoot", &JoystickWidget::handleRoot)
	                    .Field("joystickContainer", &JoystickWidget::joystickContainer)
	                    .Field("moveContainer", &JoystickWidget::moveContainer)
	                    .Field("disableJoystickWhenInactive", &JoystickWidget::disableJoystickWhenInactive)
	                    .Field("minAlpha", &JoystickWidget::minAlpha)
	                    .Field("aimDir", &JoystickWidget::aimDir);
	platform::input::OnScreenControl::AddControlPathField(joystick);
	// Fields of JoystickWidget such as deathZone are left to the base entry. The document field
	// touchEnabled is stored in the member enabled.
	DocumentTypes::RegisterComponent<TagTeamJoystick>("TagTeamJoystick", "Zarnok.UI.TagTeamJoystick")
		.Base<JoystickWidget>()
		.Field("canvasGroup", &TagTeamJoystick::canvasGroup)
		.Field("disabledAlpha", &TagTeamJoystick::disabledAlpha)
		.Field("overdraftSpeed", &TagTeamJoystick::overdraftSpeed)
		.Field("animate", &TagTeamJoystick::animate)
		.Field("bg", &TagTeamJoystick::bg)
		.Field("bgMaxSize", &TagTeamJoystick::bgMaxSize)
		.Field("bgExpandAnimateEase", &TagTeamJoystick::bgExpandAnimateEase)
		.Field("bgExpandAnimateTime", &TagTeamJoystick::bgExpandAnimateTime)
		.Field("bgCollapseAnimateEase", &TagTeamJoystick::bgCollapseAnimateEase)
		.Field("bgCollapseAnimateTime", &TagTeamJoystick::bgCollapseAnimateTime)
		.Field("touchEnabled", &TagTeamJoystick::enabled);
	// Lists no fields of its own; its base Graphic belongs to the platform's UI types, hence the
	// registration call at the top.
	DocumentTypes::RegisterComponent<VoidGraphic>("VoidGraphic", "Zarnok.UI.VoidGraphic").Base<platform::ui::Graphic>();

	auto stick = DocumentTypes::RegisterComponent<OnScreenStick>("OnScreenStick", "Zarnok.UI.OnScreenStick")
	                 .Field("source", &OnScreenStick::source)
	                 .Field("deadZone", &OnScreenStick::deadZone)
	                 .Field("retainInitialPosition", &OnScreenStick::retainInitialPosition)
	                 .Field("backgroundTransform", &OnScreenStick::backgroundTransform);
	platform::input::OnScreenControl::AddControlPathField(stick);
	// source and backgroundTransform are separate from the stick's fields of the same names, so a
	// document sets them on both components.
	DocumentTypes::RegisterComponent<OnScreenStickDisplay>("OnScreenStickDisplay", "Zarnok.UI.OnScreenStickDisplay")
		.Field("source", &OnScreenStickDisplay::source)
		.Field("controlHandle", &OnScreenStickDisplay::controlHandle)
		.Field("pivotTransform", &OnScreenStickDisplay::pivotTransform)
		.Field("handleTransform", &OnScreenStickDisplay::handleTransform)
		.Field("backgroundTransform", &OnScreenStickDisplay::backgroundTransform)
		.Field("viewCanvas", &OnScreenStickDisplay::viewCanvas)
		.Field("fadeDuration", &OnScreenStickDisplay::fadeDuration)
		.Field("fadeEase", &OnScreenStickDisplay::fadeEase)
		.Field("alphaSpan", &OnScreenStickDisplay::alphaSpan)
		.Field("sizeSpan", &OnScreenStickDisplay::sizeSpan);
	// These members start in upper case but their document names in lower case. Documents go by
	// the string, so it must stay when a member is renamed.
	DocumentTypes::RegisterComponent<RotatedFillImage>("RotatedFillImage", "Zarnok.UI.RotatedFillImage")
		.Field("image", &RotatedFillImage::Image)
		.Field("rotateOnFillChange", &RotatedFillImage::RotateOnFillChange)
		.Field("zRotationAdd", &RotatedFillImage::ZRotationAdd);
	// Both members are private; the friend declaration in DragHoldPassResolver lets this function
	// take their addresses. The timer and press flags are runtime state and are not listed.
	DocumentTypes::RegisterComponent<DragHoldPassResolver>("DragHoldPassResolver", "Zarnok.UI.DragHoldPassResolver")
		.Field("beginDragOnHoldPerformed", &DragHoldPassResolver::beginDragOnHoldPerformed)
		.Field("holdInterval", &DragHoldPassResolver::holdInterval);
}

} // namespace Zarnok::UI
