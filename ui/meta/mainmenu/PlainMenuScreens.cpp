/*
 * Registers the two menu screens that add no fields or behaviour of their own, so that screen
 * templates can name them; the static initialiser makes repeated calls harmless.
 */
#include "ui/meta/mainmenu/PlainMenuScreens.h"

#include "platform/core/DocumentTypes.h"

namespace Zarnok::UI
{

void RegisterPlainMenuScreens()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<MaterialsOverlay>("MaterialsOverlay",
		                                                                   "Zarnok.UI.MaterialsOverlay");
		platform::core::DocumentTypes::RegisterComponent<QuestScreen>("QuestScreen", "Zarnok.UI.QuestScreen");
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
