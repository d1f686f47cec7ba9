#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

#include <string>

namespace Zarnok::UI
{

/// The read-out of a settings slider: Multiplicator x value through a number format, invariant culture ("#0.0"
/// unless set). A slider's change event calls SetText.
class SliderValueDisplay final : public platform::core::Component
{
public:
	void SetLabel(platform::ui::Text* value) { text = value; }
	void SetMultiplicator(float value) { multiplicator = value; }
	void SetFormat(std::string value) { format = std::move(value); }
	void SetText(float value);

private:
	platform::core::Handle<platform::ui::Text> text;
	std::string format = "#0.0";
	float multiplicator = 1.0f;
};

} // namespace Zarnok::UI
