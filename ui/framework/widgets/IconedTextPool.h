#pragma once

#include "libs/utils/GenericComponentPool.h"
#include "ui/framework/widgets/IconedText.h"

namespace Zarnok::UI
{

/// A pool of icon-and-text rows made from a template.
class IconedTextPool final : public OlvernLib::Pools::GenericComponentPool<IconedText>
{
};

} // namespace Zarnok::UI
