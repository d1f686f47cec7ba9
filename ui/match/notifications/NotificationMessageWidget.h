#pragma once

#include "ui/framework/widgets/NotificationWidgetBase.h"

namespace Zarnok::UI
{

/// One message of the notifications overlay's column: Play fades the label in, holds it and fades it out, then
/// reports the end (onAnimationFinished). With the defaults a message lives 4 s. Main thread only.
class NotificationMessageWidget final : public NotificationWidgetBase
{
public:
	/// Seconds.
	float durationIn = 0.3f;
	float durationStay = 2.7f;
	float durationOut = 1.0f;

	void Play() override;
};

} // namespace Zarnok::UI
