#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <memory>
#include <vector>

namespace platform::tween
{
class Sequence;
class Tween;
} // namespace platform::tween

namespace OlvernLib::UI
{

/// Shows, hides and presses a widget by tweening up to three modules (scale, anchored position, fade) between an
/// In and an Out state, together. Reports the end of a show or hide animation (not of a loop, nor of one stopped
/// early). Main thread only.
class WidgetAnimator final : public platform::core::Component,
							 public platform::ui::IPointerDownHandler,
							 public platform::ui::IPointerUpHandler
{
public:
	/// One animated aspect of the widget, with an In and an Out state.
	class Module
	{
	public:
		virtual ~Module() = default;
		bool enabled = false;
		/// Applies the In or Out state at once.
		virtual void Set(bool in) = 0;
		/// A tween towards the In or Out state; nullptr when the target is missing.
		virtual std::shared_ptr<platform::tween::Tween> CreateTween(bool in, float duration) = 0;
	};

	class ScaleModule final : public Module
	{
	public:
		platform::core::Handle<platform::core::Transform> targetTransform;
		bool isUniform = false;
		float inUniform = 1.0f;
		float outUniform = 0.95f;
		platform::math::Vector3 inVector{1.0f, 1.0f, 1.0f};
		platform::math::Vector3 outVector{0.95f, 0.95f, 0.95f};

		void Set(bool in) override;
		std::shared_ptr<platform::tween::Tween> CreateTween(bool in, float duration) override;

	private:
		platform::math::Vector3 Target(bool in) const;
	};

	class AnchorModule final : public Module
	{
	public:
		platform::core::Handle<platform::ui::RectTransform> targetTransform;
		platform::math::Vector2 anchorIn;
		platform::math::Vector2 anchorOut;

		void Set(bool in) override;
		std::shared_ptr<platform::tween::Tween> CreateTween(bool in, float duration) override;
	};

	class FadeModule final : public Module
	{
	public:
		enum class TargetType
		{
			CanvasGroup = 0,
			Graphic = 1,
		};
		TargetType targetType = TargetType::CanvasGroup;
		platform::core::Handle<platform::ui::Graphic> targetGraphic;
		platform::math::Color graphicColorIn = platform::math::Color::White();
		platform::math::Color graphicColorOut{1.0f, 1.0f, 1.0f, 0.0f};
		platform::core::Handle<platform::ui::CanvasGroup> targetCanvasGroup;
		float canvasAlphaIn = 1.0f;
		float canvasAlphaOut = 0.0f;

		float GetCanvasTragetAlpha(bool in) const { return in ? canvasAlphaIn : canvasAlphaOut; }
		platform::math::Color GetGraphicTargetColor(bool in) const { return in ? graphicColorIn : graphicColorOut; }
		void Set(bool in) override;
		std::shared_ptr<platform::tween::Tween> CreateTween(bool in, float duration) override;
	};

	/// Registers "WidgetAnimator" with its modules for templates (once; later calls do nothing).
	static void RegisterType();

	ScaleModule scaleModule;
	AnchorModule anchorModule;
	FadeModule fadeModule;
	float delay = 0.0f;
	float duration = 0.3f;
	platform::tween::Ease ease = platform::tween::Ease::Linear;
	bool animateWhenEnabled = false;
	bool oneShot = false;
	/// Animate Out on pointer down and In on pointer up.
	bool animatePress = false;
	/// Jump to In when enabled (with animatePress).
	bool presetPress = false;

	/// Raised when a show or hide animation ran to its end.
	Event<> onAnimationFinished;

	/// Animates to In; reset first jumps to Out.
	void AnimateIn(bool reset) { Animate(true, reset); }
	/// Animates to Out; reset first jumps to In.
	void AnimateOut(bool reset) { Animate(false, reset); }
	/// Endless back and forth towards In (fromIn) or Out.
	void AnimateLoop(bool fromIn, bool reset);
	void SetIn() { Set(true); }
	void SetOut() { Set(false); }
	/// True while an animation or loop runs.
	bool IsAnimating() const { return !tweens.empty(); }

	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;

protected:
	void OnEnable() override;
	void OnDisable() override { ClearTweens(); }

private:
	std::array<Module*, 3> Modules() { return {&scaleModule, &anchorModule, &fadeModule}; }
	void Set(bool in);
	void Animate(bool in, bool reset);
	void CreateTweens(bool in, bool reset, bool loop);
	void ClearTweens();

	std::vector<std::shared_ptr<platform::tween::Tween>> tweens;
	std::shared_ptr<platform::tween::Sequence> finishSequence;
	bool oneShotDone = false;
};

} // namespace OlvernLib::UI
