#include "ui/framework/widgets/UIErrorMessages.h"

namespace Zarnok::UI
{

std::string UIErrorMessages::GetErrorMessage(const TavrikLib::Localization::ILocalization& localization,
                                             std::string_view errorCode)
{
	const std::string key = "Loot/Errors/" + std::string(errorCode);
	std::string text = localization.Get(key);
	// Get gives the key back when it has no text.
	return text != key ? text : localization.Get("Loot/Errors/Unknown");
}

} // namespace Zarnok::UI
