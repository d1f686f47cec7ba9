#pragma once

#include "platform/ui/Graphic.h"

namespace Zarnok::UI
{

/// An invisible graphic that only catches pointers over its rect: the touch area of a stick.
class VoidGraphic final : public platform::ui::Graphic
{
public:
	bool DrawsGeometry() const override { return false; }
};

} // namespace Zarnok::UI
