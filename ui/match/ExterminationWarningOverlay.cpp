/*
 * Builds a canvas holding a transparent white fader and a text line, then ties them to the
 * extermination manager in two directions: the manager drives the line through the interface given
 * to SetWarning, and its effect event drives the fader and the camera shake. Play copies the
 * settings into the line's widget, which builds the animation. OnDestroy undoes both ties.
 */
#include "ui/match/ExterminationWarningOverlay.h"

#include "match/combat/control/CameraManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/framework/CanvasBuilder.h"
#include "ui/framework/widgets/WarningMessageWidget.h"

#include <algorithm>
#include <cmath>

namespace Zarnok
{

namespace
{

/// A child of parent stretched over it.
platform::ui::RectTransform& StretchedChild(std::string_view name, platform::core::Transform& parent)
{
	platform::ui::RectTransform& rect = platform::ui::CreateRect(name, &parent);
	// Anchors on the parent's corners with a zero size delta make the rect track the parent's
	// size.
	rect.SetAnchorMin({0.0f, 0.0f});
	rect.SetAnchorMax({1.0f, 1.0f});
	rect.SetSizeDelta({0.0f, 0.0f});
	return rect;
}

} // namespace

ExterminationWarningOverlay&
ExterminationWarningOverlay::Create(ExterminationManager& extermination, CameraManager* camera,
                                    const TavrikLib::Localization::ILocalization* localization,
                                    std::shared_ptr<platform::ui::Font> font)
{
	UI::CanvasSetup setup;
	setup.SortOrder = SortOrder;
	platform::ui::Canvas& canvas = UI::CreateCanvas(setup);
	canvas.Object().SetName("ExterminationWarningOverlay");
	auto& overlay = canvas.Object().AddComponent<ExterminationWarningOverlay>();

	platform::ui::RectTransform& faderRect = StretchedChild("Fader", canvas.GetTransform());
	auto& flash = faderRect.Object().AddComponent<platform::ui::Image>();
	flash.SetColor(platform::math::Color::White());
	flash.SetRaycastTarget(false);
	auto& group = faderRect.Object().AddComponent<platform::ui::CanvasGroup>();
	// The image stays opaque white; the group's alpha sets how much of it shows.
	group.SetAlpha(0.0f);
	group.SetBlocksRaycasts(false);
	overlay.fader = group;

	platform::ui::RectTransform& line = platform::ui::CreateRect("BigWarning", &canvas.GetTransform());
	// Equal vertical anchors pin the line at 70% of the canvas height, so its height comes from
	// the size delta, 160, and its width from the canvas.
	line.SetAnchorMin({0.0f, 0.7f});
	line.SetAnchorMax({1.0f, 0.7f});
	line.SetSizeDelta({0.0f, 160.0f});
	auto& label = line.Object().AddComponent<platform::ui::Text>();
	label.SetFont(std::move(font));
	label.SetAlignment(platform::ui::TextAnchor::MiddleCenter);
	label.SetRichText(false);
	label.SetRaycastTarget(false);
	auto& warning = line.Object().AddComponent<UI::WarningMessageWidget>();
	warning.SetLabel(&label);
	overlay.widget = warning;

	overlay.extermination = extermination;
	overlay.camera = camera;
	// The handler is kept because OnDestroy needs it to remove this callable, which holds a
	// reference to the overlay.
	overlay.effectHandler = extermination.onEffectApplied.AddCallable(
		[&overlay](const ExterminationEffectValues& values) { overlay.OnEffectApplied(values); });
	extermination.SetWarning(&overlay, localization);
	return overlay;
}

float ExterminationWarningOverlay::ExitDuration() const
{
	return widget->durationOut;
}

void ExterminationWarningOverlay::Play(const NotificationSettings& settings, float stayDuration)
{
	UI::WarningMessageWidget& line = *widget;
	line.durationStay = stayDuration;
	line.scalePeriod = settings.scalePeriod;
	line.SetFontSize(settings.fontSize);
	line.stayMaxScale = settings.maxScale;
	line.playIn = settings.playIn;
	line.resetColor = settings.resetColor;
	line.playOut = settings.playOut;
	line.SetColor(settings.color);
	// Comes last because the widget reads its fields while building the sequence.
	line.Play();
}

void ExterminationWarningOverlay::SetText(const std::string& text)
{
	widget->SetText(text);
}

void ExterminationWarningOverlay::EndWarnings()
{
	widget->Object().SetActive(false);
}

void ExterminationWarningOverlay::OnEffectApplied(const ExterminationEffectValues& values)
{
	if (CameraManager* manager = camera.Get())
	{
		manager->SetShakeSettings(values.shakeAmplitude, values.shakeFrequency);
	}
	// The stronger of the two whites wins, not their sum: faderAlpha 0.3 with postExposure 1 gives
	// max(0.3, 0.5) = 0.5.
	fader->SetAlpha(std::max(std::clamp(values.faderAlpha, 0.0f, 1.0f), ExposureVeilAlpha(values.postExposure)));
}

float ExterminationWarningOverlay::ExposureVeilAlpha(float ev)
{
	// An ev of 2 gives 1 - 0.25 = 0.75. Without the test a negative ev would give a negative
	// alpha.
	return ev > 0.0f ? 1.0f - std::exp2(-ev) : 0.0f;
}

void ExterminationWarningOverlay::OnDestroy()
{
	// The handle is empty when the manager was destroyed first, and then there is nothing to
	// detach from.
	if (ExterminationManager* countdown = extermination.Get())
	{
		countdown->onEffectApplied.Remove(effectHandler);
		countdown->SetWarning(nullptr, nullptr);
	}
	extermination = nullptr;
}

} // namespace Zarnok
