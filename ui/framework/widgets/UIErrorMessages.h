#pragma once

#include "shared_logic/engine/definitions/ILocalization.h"

#include <string>
#include <string_view>

namespace Zarnok::UI
{

/// Texts of the reasons an item cannot be taken in a raid.
struct UIErrorMessages
{
	/// The localised text of errorCode ("Loot/Errors/" + code, for example "NoFreeLoad"); the text of
	/// "Loot/Errors/Unknown" for a code without one.
	static std::string GetErrorMessage(const TavrikLib::Localization::ILocalization& localization,
	                                   std::string_view errorCode);
};

} // namespace Zarnok::UI
