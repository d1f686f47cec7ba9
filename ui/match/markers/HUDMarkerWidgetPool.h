#pragma once

#include "libs/utils/GenericComponentPool.h"
#include "ui/match/markers/HUDMarkerWidget.h"

namespace Zarnok::UI
{

/// The pool of one kind of the raid's marker widgets, copied from its widget template.
class HUDMarkerWidgetPool final : public OlvernLib::Pools::GenericComponentPool<HUDMarkerWidget>
{
};

} // namespace Zarnok::UI
