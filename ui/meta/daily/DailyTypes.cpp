#include "ui/meta/daily/DailyTypes.h"

#include "platform/core/DocumentTypes.h"
#include "ui/meta/daily/MetaDailyQuestsManager.h"

namespace Zarnok::UI
{

void RegisterDailyTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<MetaDailyQuestsManager>("MetaDailyQuestsManager",
		                                                                          "Zarnok.UI.MetaDailyQuestsManager");
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
