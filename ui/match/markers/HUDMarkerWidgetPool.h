#pragma once

#include "ui/framework/ScreenWidgetPool.h"
#include "ui/match/markers/HUDMarkerWidget.h"

namespace Zarnok::UI
{

/// The pool of one kind of the raid's marker widgets, copied from its widget template.
class HUDMarkerWidgetPool final : public ScreenWidgetPool<HUDMarkerWidget>
{
};

} // namespace Zarnok::UI
