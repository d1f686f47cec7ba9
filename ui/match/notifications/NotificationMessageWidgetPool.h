#pragma once

#include "ui/framework/ScreenWidgetPool.h"
#include "ui/framework/widgets/NotificationWidgetBase.h"

namespace Zarnok::UI
{

/// The pool of the notifications overlay's message widgets, copied from their template.
class NotificationMessageWidgetPool final : public ScreenWidgetPool<NotificationWidgetBase>
{
};

} // namespace Zarnok::UI
