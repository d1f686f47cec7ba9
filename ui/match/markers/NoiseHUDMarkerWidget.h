#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "ui/match/markers/HUDMarkerWidget.h"

#include <vector>

namespace platform::ui
{
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
} // namespace platform::ui

namespace Zarnok::UI
{

class NoiseHUDMarkerEntry;

/// A heard noise: the icon of its type in the type's colour, scaled by its closeness, popping up in its first second,
/// fading in its last, its waves growing to 1.5 times over its life; off screen an arrow points toward it.
/// Footsteps show only off screen. Main thread only.
class NoiseHUDMarkerWidget final : public HUDMarkerWidget,
								   public OlvernLib::UI::IAngleDisplayerWidget,
								   public OlvernLib::UI::IDistanceDisplayerWidget
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Image> iconImage;
	platform::core::Handle<platform::ui::Image> wavesImage;
	platform::core::Handle<platform::ui::RectTransform> arrowPivot;
	std::vector<platform::core::Handle<platform::ui::Graphic>> graphics;
	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
	platform::core::AnimationCurve scaleAnimation = platform::core::AnimationCurve::Linear(0.0f, 0.4f, 1.0f, 1.0f);
	platform::core::AnimationCurve alphaAnimation = platform::core::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);

	int SortingOrder() const override { return 2; }
	/// Asserts a noise entry with noise settings of its type (the noise manager's, first match or default).
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
	void Unbind(OlvernLib::UI::MarkerEntry& entry) override;
	void SwitchMode(OlvernLib::UI::MarkerModes mode) override;
	void DisplayAngle(float angle) override;
	void DisplayDistance(float /*distance*/) override {}

protected:
	void Awake() override;
	void LateUpdate() override;

private:
	platform::core::Handle<NoiseHUDMarkerEntry> entry;
	platform::math::Vector2 wavesImageSizeDelta;
};

} // namespace Zarnok::UI
