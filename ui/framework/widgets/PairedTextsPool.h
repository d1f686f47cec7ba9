#pragma once

#include "libs/utils/GenericComponentPool.h"
#include "ui/framework/widgets/PairedText.h"

namespace Zarnok::UI
{

/// A pool of two-text rows made from a template.
class PairedTextsPool final : public OlvernLib::Pools::GenericComponentPool<PairedText>
{
};

} // namespace Zarnok::UI
