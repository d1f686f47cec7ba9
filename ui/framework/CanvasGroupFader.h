#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::ui
{
class CanvasGroup;
}

namespace Zarnok::UI
{

/// Fades a canvas group linearly toward a target alpha of 0 or 1: a full fade lasts smoothTime seconds of frame
/// time (scaled, or unscaled when useUnscaledDeltaTime). Resting states: inactive at alpha 0, or active at the
/// target. Once the alpha rests at 0 the fader switches its own object off. Main thread.
class CanvasGroupFader : public platform::core::Component
{
public:
	/// Seconds of a full fade. [Limit: > 0; smaller values jump at once]
	float smoothTime = 1.0f;
	bool useUnscaledDeltaTime = false;

	void SetCanvasGroup(platform::core::Handle<platform::ui::CanvasGroup> group) { canvasGroup = std::move(group); }
	float TargetAlpha() const { return targetAlpha; }
	/// Sets the target only; the next frames move toward it.
	void SetTargetAlpha(float value) { targetAlpha = value; }

	/// Fades in (target 1) or out (target 0). Fading in an inactive object first sets alpha 0 and activates it,
	/// so a fade-in always starts from transparent; fading out only sets the target.
	void SetActive(bool active);
	/// Target and current alpha jump to 1 (or 0); the object's active state is left alone.
	void SetActiveNow(bool active);

	/// Activates or deactivates the fader's own object.
	virtual void SetPopupBackgroundState(bool active);
	/// The canvas group's alpha (0 without one).
	virtual float CurrentAlpha() const;
	virtual void SetCurrentAlpha(float value);

protected:
	void Update() override;

private:
	friend struct FrameworkDocumentTypes;

	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
	float targetAlpha = 0.0f;
};

} // namespace Zarnok::UI
