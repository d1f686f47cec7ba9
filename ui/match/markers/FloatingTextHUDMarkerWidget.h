#pragma once

#include "libs/utils/IPoolable.h"
#include "platform/core/Handle.h"
#include "ui/match/markers/HUDMarkerWidget.h"

#include <array>
#include <memory>
#include <string>

namespace platform::tween
{
class Tween;
}
namespace platform::ui
{
class RectTransform;
class Text;
} // namespace platform::ui

namespace Zarnok::UI
{

class FloatingTextsDesignsContainer;

/// A floating text, above every other marker: its entry's text in the entry's design, rising, fading, scaling and
/// shaking as the design says. Main thread only.
class FloatingTextHUDMarkerWidget final : public HUDMarkerWidget, public OlvernLib::Pools::IPoolable
{
public:
	/// Set in the template: the pivot that moves and scales, the shaken pivot under it and the text under that.
	platform::core::Handle<platform::ui::RectTransform> transformPivot;
	platform::core::Handle<platform::ui::RectTransform> shakePivot;
	platform::core::Handle<platform::ui::Text> textField;
	/// Names of the text's plain and outlined font materials; nothing reads them.
	std::string usualMaterial;
	std::string outlineMaterial;

	int SortingOrder() const override { return 10; }
	/// Shows the entry's text and starts the animations its design asks for; the others are reset. Asserts that
	/// the widget was allocated, that entry is a floating text and that the template set the pivots and the text.
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
	/// Resolves the designs container.
	void OnAllocated() override;
	/// Kills the animations.
	void OnDeallocated() override { KillTweens(); }

	/// The tweens of the last Bind in the order move, scale, shake, fade; none for an animation not started.
	std::array<std::shared_ptr<platform::tween::Tween>, 4> Tweens() const;

private:
	void KillTweens();

	/// The designs container, resolved when allocated.
	std::shared_ptr<const FloatingTextsDesignsContainer> desings;
	std::shared_ptr<platform::tween::Tween> moveTween;
	std::shared_ptr<platform::tween::Tween> scaleTween;
	std::shared_ptr<platform::tween::Tween> shakeTween;
	std::shared_ptr<platform::tween::Tween> fadeTween;
};

} // namespace Zarnok::UI
