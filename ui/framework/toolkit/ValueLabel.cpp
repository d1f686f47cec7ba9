/*
 * Formats numbers into a label, either at once or as a count that a routine advances frame by
 * frame. Each display call first breaks the running count, so one routine at most owns the label
 * and its callback. Without a label nothing is written, but a count still runs to its end and
 * calls back.
 */
#include "ui/framework/toolkit/ValueLabel.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/Time.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/Rounding.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace OlvernLib::UI
{

void ValueLabel::RegisterType()
{
	if (platform::runtime::TypeRegistry::Of<ValueLabel>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterComponent<ValueLabel>("ValueLabel", "OlvernLib.UI.ValueLabel")
		.Field("label", &ValueLabel::label)
		.Field("valueFormat", &ValueLabel::valueFormat)
		.Field("textFormat", &ValueLabel::textFormat);
}

void ValueLabel::DisplayImmediate(int value)
{
	Break();
	WriteInteger(value);
}

void ValueLabel::DisplayImmediate(float value)
{
	Break();
	// A format that yields no result falls back to the plain conversion.
	Write(platform::runtime::FormatFloat(value, valueFormat).value_or(platform::runtime::FloatToString(value)));
}

void ValueLabel::DisplayAnimated(int from, int to, float duration, float delay, std::function<void()> onFinished)
{
	// Must come before the callback is stored, because it clears that field.
	Break();
	routineCallback = std::move(onFinished);
	animationRoutine = StartRoutine(Count(from, to, duration, delay));
}

void ValueLabel::Break()
{
	if (animationRoutine.IsValid())
	{
		StopRoutine(animationRoutine);
		animationRoutine = {};
	}
	routineCallback = nullptr;
}

void ValueLabel::WriteInteger(int value)
{
	Write(platform::runtime::FormatInt64(value, valueFormat).value_or(std::to_string(value)));
}

void ValueLabel::Write(const std::string& number)
{
	if (!label)
	{
		return;
	}
	label->SetText(textFormat.empty() ? number : platform::runtime::Format(textFormat, number));
}

platform::core::Routine ValueLabel::Count(int from, int to, float duration, float delay)
{
	if (delay > 0.0f)
	{
		float waited = 0.0f;
		// Any positive delay, however short, costs at least one frame.
		do
		{
			co_await platform::core::WaitFrame{};
			waited += platform::core::Time::DeltaTime();
		} while (waited < delay);
	}
	// Time is added before writing, so the first number shown already includes one frame. A
	// duration of 0 skips the loop. Counting 0 to 10 at progress 0.25 gives 2.5, written as 2.
	for (float t = 0.0f; t < duration;)
	{
		t += platform::core::Time::DeltaTime();
		const float progress = std::clamp(curve.Evaluate(t / duration), 0.0f, 1.0f);
		WriteInteger(static_cast<int>(platform::runtime::RoundHalfToEven(
			static_cast<double>(from) + static_cast<double>(progress) * static_cast<double>(to - from), 0)));
		co_await platform::core::WaitFrame{};
	}
	// Ends on the exact target, whatever value the curve finishes with.
	WriteInteger(to);
	// The handle and callback are released before the call, so a callback that starts a new count
	// neither stops this routine nor loses the new callback.
	animationRoutine = {};
	if (std::function<void()> callback = std::exchange(routineCallback, nullptr))
	{
		callback();
	}
}

} // namespace OlvernLib::UI
