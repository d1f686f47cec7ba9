#pragma once

#include "platform/tween/Ease.h"
#include "ui/framework/widgets/NotificationWidgetBase.h"

namespace Zarnok::UI
{

/// The big warning line: Play fades the label in (when playIn), pulses the widget's scale up to stayMaxScale and
/// back, scalePeriod seconds each way, for durationStay seconds, then fades the label out (when playOut). Raises no
/// finished event. Main thread only.
class WarningMessageWidget final : public NotificationWidgetBase
{
public:
	bool playIn = true;
	/// Playing in starts from a transparent label.
	bool resetColor = true;
	platform::tween::Ease inColorEase = platform::tween::Ease::OutQuad;
	float durationIn = 0.3f;
	platform::tween::Ease stayScaleEase = platform::tween::Ease::InOutSine;
	float durationStay = 2.7f;
	float stayMaxScale = 1.2f;
	/// Seconds of one pulse from the rest scale to stayMaxScale (or back). [Limit: > 0; else no pulse]
	float scalePeriod = 1.0f;
	bool playOut = true;
	platform::tween::Ease outColorEase = platform::tween::Ease::InQuad;
	float durationOut = 1.0f;

	/// The label's font size (canvas units).
	void SetFontSize(float size);
	void Play() override;
};

} // namespace Zarnok::UI
