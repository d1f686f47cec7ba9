#pragma once

#include "libs/utils/Event.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/match/markers/HUDMarkerWidget.h"

#include <memory>

namespace platform::tween
{
class Tween;
}
namespace platform::ui
{
class CanvasGroup;
class Text;
} // namespace platform::ui
namespace Zarnok
{
class MonsterController;
enum class MobAttentionMode : uint8_t;
} // namespace Zarnok

namespace Zarnok::UI
{

/// A mob's attention sign: "!" in red while it is aggressive, "?" in yellow with the alert cue while it is curious,
/// popping up (scale and alpha over animationDuration) at every change. Main thread only.
class AttentionMarkerWidget final : public HUDMarkerWidget, public OlvernLib::UI::IDistanceDisplayerWidget
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Text> icon;
	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
	platform::math::Color red{0.9f, 0.2f, 0.15f, 1.0f};
	platform::math::Color yellow{1.0f, 0.85f, 0.2f, 1.0f};
	float animationDuration = 0.25f;
	platform::core::AnimationCurve scaleAnimationCurve = platform::core::AnimationCurve::Linear(0.0f, 1.6f, 1.0f, 1.0f);
	platform::core::AnimationCurve alphaAnimationCurve = platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

	int SortingOrder() const override { return 2; }
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
	void Unbind(OlvernLib::UI::MarkerEntry& entry) override;
	void DisplayDistance(float /*distance*/) override {}

protected:
	void OnDestroy() override { Unsubscribe(); }

private:
	void OnAttentionModeChanged(MobAttentionMode mode);
	void Unsubscribe();

	platform::core::Handle<MonsterController> monster;
	Event<MobAttentionMode>::Handler modeHandler;
	std::shared_ptr<platform::tween::Tween> scaleTween;
	std::shared_ptr<platform::tween::Tween> fadeTween;
};

} // namespace Zarnok::UI
