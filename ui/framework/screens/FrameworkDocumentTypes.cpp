/*
 * Registers three message screen components with the platform's document types, binding each field
 * name to the C++ member that holds its value. RegisterFrameworkTypes is the way in: it registers
 * the platform's own UI components first, then these, and does so only once however often it is
 * called.
 */
#include "ui/framework/screens/FrameworkDocumentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "ui/framework/screens/GenericRichMessageBoxScreen.h"
#include "ui/framework/screens/GenericRichMessageBoxView.h"
#include "ui/framework/screens/GenericStatusMessage.h"

namespace Zarnok::UI
{

/// Friend of the registered types: field registration needs their private members.
struct FrameworkDocumentTypes
{
	static void Register()
	{
		using platform::core::DocumentTypes;
		// The strings are the names the registry knows, separate from the C++ identifiers:
		// renaming a member leaves them valid, while changing a string changes the registered
		// name.
		DocumentTypes::RegisterComponent<GenericRichMessageBoxScreen>("GenericRichMessageBoxScreen",
		                                                              "Zarnok.UI.GenericRichMessageBoxScreen")
			.Field("enableSound", &GenericRichMessageBoxScreen::enableSound)
			.Field("playerId", &GenericRichMessageBoxScreen::playerId)
			.Field("playerIdContainer", &GenericRichMessageBoxScreen::playerIdContainer)
			.Field("buttonA", &GenericRichMessageBoxScreen::buttonA)
			.Field("buttonB", &GenericRichMessageBoxScreen::buttonB);
		// The view has its own buttonA and buttonB, registered separately from those of the screen
		// above; a member without a Field line is not bound here.
		DocumentTypes::RegisterComponent<GenericRichMessageBoxView>("GenericRichMessageBoxView",
		                                                            "Zarnok.UI.GenericRichMessageBoxView")
			.Field("caption", &GenericRichMessageBoxView::caption)
			.Field("description", &GenericRichMessageBoxView::description)
			.Field("buttonLabelA", &GenericRichMessageBoxView::buttonLabelA)
			.Field("buttonLabelB", &GenericRichMessageBoxView::buttonLabelB)
			.Field("icon", &GenericRichMessageBoxView::icon)
			.Field("buttonA", &GenericRichMessageBoxView::buttonA)
			.Field("buttonB", &GenericRichMessageBoxView::buttonB);
		DocumentTypes::RegisterComponent<GenericStatusMessage>("GenericStatusMessage", "Zarnok.UI.GenericStatusMessage")
			.Field("text", &GenericStatusMessage::text);
	}
};

void RegisterFrameworkTypes()
{
	// A function-local static is initialised on the first call only, and concurrent first callers
	// wait for it. Should the registration throw, the static stays uninitialised and the next call
	// runs it again from the start.
	static const bool registered = []
	{
		platform::ui::RegisterUiComponentTypes();
		FrameworkDocumentTypes::Register();
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
