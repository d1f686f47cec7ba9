#pragma once

#include "ui/meta/AScreen.h"

namespace Zarnok::UI
{

/// A screen of the raid's end with nothing of its own beyond the screen base; nothing shows it yet.
class SpectatorOverlay final : public AScreen
{
};

} // namespace Zarnok::UI
