/*
 * Makes the nickname screen constructible from scene documents by registering its type name and
 * mapping each document field to a member of the class.
 */
#include "ui/meta/profile/ProfileTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/framework/widgets/PointerAnimations.h"
#include "ui/meta/profile/UserProfileScreen.h"

namespace Zarnok::UI
{

// The function-local static makes repeated calls harmless: its lambda runs on the first call and
// later calls find the result stored.
void RegisterProfileTypes()
{
	static const bool registered = []
	{
		// The strings are keys looked up in documents, so renaming a member must leave them alone.
		platform::core::DocumentTypes::RegisterComponent<UserProfileScreen>("UserProfileScreen",
		                                                                    "Zarnok.UI.UserProfileScreen")
			.Field("nicknameInputField", &UserProfileScreen::nicknameInputField)
			.Field("nicknameText", &UserProfileScreen::nicknameText)
			.Field("acceptButton", &UserProfileScreen::acceptButton)
			.Field("acceptButtonAnimator", &UserProfileScreen::acceptButtonAnimator)
			.Field("backgroundButton", &UserProfileScreen::backgroundButton);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
