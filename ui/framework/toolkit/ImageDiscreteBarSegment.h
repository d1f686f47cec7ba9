#pragma once

#include "platform/core/Handle.h"
#include "ui/framework/toolkit/DiscreteBarSegment.h"

#include <memory>
#include "platform/ui/Image.h"

namespace platform::tween
{
class Tween;
}

namespace OlvernLib::UI
{

/// A segment that swaps its image between a filled and an empty sprite. The animated change pulses the scale up to
/// AnimationScale and back to 1, swapping the sprite at the peak (half the duration, real time).
class ImageDiscreteBarSegment final : public DiscreteBarSegment
{
public:
	void SetImmediate(bool filled) override;
	void SetAnimated(bool filled, float duration) override;

	void SetImage(platform::ui::Image* value) { image = value; }
	void SetSprites(std::shared_ptr<const platform::ui::Sprite> filled, std::shared_ptr<const platform::ui::Sprite> empty);
	float AnimationScale() const { return animationScale; }
	void SetAnimationScale(float value) { animationScale = value; }

protected:
	void OnDisable() override;

private:
	void Show(bool filled);
	void KillTweens();

	platform::core::Handle<platform::ui::Image> image;
	std::shared_ptr<const platform::ui::Sprite> spriteFilled;
	std::shared_ptr<const platform::ui::Sprite> spriteEmpty;
	std::shared_ptr<platform::tween::Tween> animationTween;
	std::shared_ptr<platform::tween::Tween> callbackTween;
	float animationScale = 1.15f;
};

} // namespace OlvernLib::UI
