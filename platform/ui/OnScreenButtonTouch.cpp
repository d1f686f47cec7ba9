/*
 * Turns pointer events into presses and releases of an on-screen button. The id of the pointer
 * that pressed is kept until its up event or until disabling, so a second finger can neither press
 * again nor release early.
 */
#include "platform/ui/OnScreenButtonTouch.h"

#include "platform/core/DocumentTypes.h"

namespace platform::ui
{

void OnScreenButtonTouch::RegisterTypes()
{
	if (runtime::TypeRegistry::Of<OnScreenButtonTouch>() != nullptr)
	{
		return;
	}
	core::DocumentTypeBuilder<OnScreenButtonTouch> builder =
		core::DocumentTypes::RegisterComponent<OnScreenButtonTouch>("OnScreenButton", "Platform.UI.OnScreenButton");
	AddControlPathField(builder);
}

void OnScreenButtonTouch::OnPointerDown(PointerEventData& eventData)
{
	if (pressingPointer)
	{
		return;
	}
	pressingPointer = eventData.PointerId;
	Press();
}

void OnScreenButtonTouch::OnPointerUp(PointerEventData& eventData)
{
	// An empty optional equals no id, so an up without an accepted down also ends here.
	if (pressingPointer != eventData.PointerId)
	{
		return;
	}
	pressingPointer.reset();
	Release();
}

void OnScreenButtonTouch::OnDisable()
{
	pressingPointer.reset();
	OnScreenButton::OnDisable();
}

} // namespace platform::ui
