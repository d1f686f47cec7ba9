#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <string_view>

namespace Zarnok
{
class ExterminationManager;
}

namespace Zarnok::UI
{

class TextColorsDesignsContainer;

/// The extermination countdown in whole seconds (halves rounded to even), Warning-coloured inside the countdown's
/// warning span, Error-coloured inside its danger span (both ends included), else Generic. Redrawn only when the
/// shown second changes. Main thread only.
class ExterminationTimerWidget final : public platform::core::Component
{
public:
	/// Two-digit minutes and seconds; from one hour on the hours lead ("h:mm:ss").
	static constexpr std::string_view ValueFormat = "{0:mm\\:ss}";

	/// Set in the template.
	platform::core::Handle<platform::ui::Text> valueText;

	/// Writes the last shown second and its colour.
	void UpdateDisplay();
	/// seconds (>= 0) as "mm:ss", or "h:mm:ss" from 3600 on.
	static std::string FormatTime(int seconds);
	/// The whole seconds shown.
	int LastTimer() const { return lastTimer; }

protected:
	void Awake() override;
	void OnEnable() override;
	void LateUpdate() override;

private:
	/// The countdown rounded half to even, 0 without a manager; a countdown not started yet (the largest float)
	/// stays within int.
	int RoundedCountdown() const;

	platform::core::Handle<ExterminationManager> extermination;
	std::shared_ptr<TextColorsDesignsContainer> textColorsDesigns;
	int lastTimer = 0;
};

} // namespace Zarnok::UI
