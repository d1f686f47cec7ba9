#pragma once

#include "ui/meta/AScreen.h"

namespace Zarnok::UI
{

/// The raid's world markers on the Overlay layer: its template holds the markers display and its widget pools.
class HUDMarkersOverlay final : public AScreen
{
};

} // namespace Zarnok::UI
