#pragma once

#include "ui/framework/toolkit/MarkerWidget.h"

namespace Zarnok::UI
{

/// The base of every widget of the raid's world markers.
class HUDMarkerWidget : public OlvernLib::UI::MarkerWidget
{
};

} // namespace Zarnok::UI
