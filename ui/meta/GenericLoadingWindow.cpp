/*
 * Makes the loading window creatable from screen templates; a function-local static runs the
 * registration on the first call and skips it afterwards.
 */
#include "ui/meta/GenericLoadingWindow.h"

#include "platform/core/DocumentTypes.h"

namespace Zarnok::UI
{

void GenericLoadingWindow::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<GenericLoadingWindow>("GenericLoadingWindow",
		                                                                       "Zarnok.UI.GenericLoadingWindow");
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
