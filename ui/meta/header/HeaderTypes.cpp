/*
 * Ties the component and field names used in templates to the header widgets and their public
 * members. The registration has to run before a template naming these widgets is loaded. A renamed
 * member needs its pointer changed here, while the quoted name must keep matching the templates.
 */
#include "ui/meta/header/HeaderTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "ui/meta/header/CurrencyWidget.h"
#include "ui/meta/header/RanksCrumb.h"
#include "ui/meta/header/UserNicknameWidget.h"
#include "ui/meta/header/UserRankWidget.h"

namespace Zarnok::UI
{

void RegisterHeaderTypes()
{
	// The initialiser of a local static runs once, even with concurrent first calls, so calling
	// the function again registers nothing twice.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		DocumentTypes::RegisterComponent<UserNicknameWidget>("UserNicknameWidget", "Zarnok.UI.UserNicknameWidget")
			.Field("nameText", &UserNicknameWidget::nameText);
		DocumentTypes::RegisterComponent<UserRankWidget>("UserRankWidget", "Zarnok.UI.UserRankWidget")
			.Field("nameText", &UserRankWidget::nameText)
			.Field("valueText", &UserRankWidget::valueText)
			.Field("progressFill", &UserRankWidget::progressFill)
			.Field("button", &UserRankWidget::button);
		DocumentTypes::RegisterComponent<RanksCrumb>("RanksCrumb", "Zarnok.UI.RanksCrumb")
			.Field("badgeObjects", &RanksCrumb::badgeObjects)
			.Field("countText", &RanksCrumb::countText)
			.Field("badgeLayout", &RanksCrumb::badgeLayout);
		// Here type is a plain value, not a handle: it lets each template pick the currency, with
		// Soft as the default.
		DocumentTypes::RegisterComponent<CurrencyWidget>("CurrencyWidget", "Zarnok.UI.CurrencyWidget")
			.Field("type", &CurrencyWidget::type)
			.Field("valueText", &CurrencyWidget::valueText);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
