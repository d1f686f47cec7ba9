#pragma once

#include "shared_logic/engine/definitions/ILocalization.h"

#include <memory>

namespace Zarnok::UI
{

/// The localisation service of the root container; nullptr (logged by the container) when none is registered.
std::shared_ptr<TavrikLib::Localization::ILocalization> ResolveLocalization();

} // namespace Zarnok::UI
