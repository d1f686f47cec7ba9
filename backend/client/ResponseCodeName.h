#pragma once

#include "backend/protocol/BackendEnums.h"

#include <string>

namespace TavrikLib::Backend
{

/// The enum name of a result code ("WRONG_SESSION"); the decimal number for a value without a name.
std::string ResponseCodeName(S::ResponseCode code);

} // namespace TavrikLib::Backend
