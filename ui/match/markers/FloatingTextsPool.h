#pragma once

#include "libs/utils/GenericComponentPool.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"

namespace Zarnok::UI
{

/// The pool of floating-text marker entries, copied from their template.
class FloatingTextsPool final : public OlvernLib::Pools::GenericComponentPool<FloatingTextHUDMarkerEntry>
{
};

} // namespace Zarnok::UI
