#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace OlvernLib::UI
{

/// Writes a number into a label: through an optional number format ("#0.0", invariant culture) and an optional
/// text format with the placeholder "{0}" (localised texts are fine: the substitution is the safe one, so a bad
/// format shows as written). Can count from one whole number to another along a curve on game time, halves
/// rounded to even. Main thread only.
class ValueLabel final : public platform::core::Component
{
public:
	/// Registers "ValueLabel" with its label and formats for templates (once; later calls do nothing).
	static void RegisterType();

	platform::ui::Text* Label() const { return label.Get(); }
	void SetLabel(platform::ui::Text* value) { label = value; }
	/// Empty: the default conversion.
	void SetValueFormat(std::string value) { valueFormat = std::move(value); }
	/// Empty: the number alone.
	void SetTextFormat(std::string value) { textFormat = std::move(value); }
	/// Normalised time 0..1 to progress 0..1; linear unless set.
	void SetCurve(platform::core::AnimationCurve value) { curve = std::move(value); }

	/// Stops a running count (its callback never runs) and writes value.
	void DisplayImmediate(int value);
	void DisplayImmediate(float value);
	/// Counts from `from` to `to` over duration seconds after delay seconds, then runs onFinished (may be empty).
	void DisplayAnimated(int from, int to, float duration, float delay, std::function<void()> onFinished);
	/// Stops a running count without writing; its callback never runs.
	void Break();

protected:
	void OnDisable() override { Break(); }

private:
	void WriteInteger(int value);
	void Write(const std::string& number);
	platform::core::Routine Count(int from, int to, float duration, float delay);

	platform::core::Handle<platform::ui::Text> label;
	std::string valueFormat;
	std::string textFormat;
	platform::core::AnimationCurve curve = platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
	platform::core::RoutineHandle animationRoutine;
	std::function<void()> routineCallback;
};

} // namespace OlvernLib::UI
