#pragma once

#include "libs/utils/Event.h"
#include "match/world/ExterminationManager.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <string>

namespace TavrikLib::Localization
{
class ILocalization;
}
namespace platform::ui
{
class CanvasGroup;
class Font;
} // namespace platform::ui

namespace Zarnok
{

class CameraManager;
namespace UI
{
class WarningMessageWidget;
}

/// The raid's big warning line and screen fader on a canvas of their own, beneath the screen manager's: the
/// extermination countdown announces its stages on the line, and each frame of its effects shakes the match camera
/// by the effect's amplitude and frequency and sets the fader's alpha, at least the white veil of the effect's
/// post-exposure (the renderer has no exposure of its own). Made on the canvas object by Create; its destruction
/// hands the countdown back to plain events. Main thread only.
class ExterminationWarningOverlay final : public platform::core::Component, public IBigWarningWidget
{
public:
	static constexpr int SortOrder = 50;

	/// A new root canvas with a white full-screen fader (transparent) and the warning line in the upper third.
	/// camera and localization may be missing (no shake; the keys are shown); the line draws in font. Everything
	/// must outlive the overlay.
	static ExterminationWarningOverlay& Create(ExterminationManager& extermination, CameraManager* camera,
	                                           const TavrikLib::Localization::ILocalization* localization,
	                                           std::shared_ptr<platform::ui::Font> font);

	float ExitDuration() const override;
	void Play(const NotificationSettings& settings, float stayDuration) override;
	void SetText(const std::string& text) override;
	/// The raid is over for this player: the warning line goes at once (a stage without an exit would stay on
	/// screen for good); the fader stays with the countdown's effects.
	void EndWarnings();

	/// The alpha of a white veil that brightens the picture as a post-exposure of ev stops would: 1 - 2^-ev, none
	/// for ev <= 0.
	static float ExposureVeilAlpha(float ev);

	UI::WarningMessageWidget& Widget() const { return *widget; }
	platform::ui::CanvasGroup& Fader() const { return *fader; }

protected:
	void OnDestroy() override;

private:
	void OnEffectApplied(const ExterminationEffectValues& values);

	platform::core::Handle<ExterminationManager> extermination;
	platform::core::Handle<CameraManager> camera;
	platform::core::Handle<UI::WarningMessageWidget> widget;
	platform::core::Handle<platform::ui::CanvasGroup> fader;
	Event<const ExterminationEffectValues&>::Handler effectHandler;
};

} // namespace Zarnok
