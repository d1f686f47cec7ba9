/*
 * Picks the sprite in effect and derives from it the preferred size and the alpha hit test, so an
 * override sprite changes both.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui
{

namespace
{

/// Canvas pixels per unit of the reference (the canvas scaler's default).
constexpr float ReferencePixelsPerUnit = 100.0f;

} // namespace

const Sprite* Image::ActiveSprite() const
{
	return overrideSprite ? overrideSprite.get() : sprite.get();
}

void Image::SetFillAmount(float value)
{
	fillAmount = math::Mathf::Clamp01(value);
}

void Image::SetPixelsPerUnitMultiplier(float value)
{
	// The multiplier ends up as a divisor in the preferred sizes, so zero must not get in.
	if (value > 0.0f)
	{
		pixelsPerUnitMultiplier = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
}

float Image::PixelsPerUnit() const
{
	const Sprite* active = ActiveSprite();
	const float spritePixelsPerUnit = active != nullptr ? active->PixelsPerUnit : ReferencePixelsPerUnit;
	// A sprite with 200 pixels per unit and multiplier 1 gives 2, so 128 pixels prefer a width of
	// 64.
	return spritePixelsPerUnit / ReferencePixelsPerUnit * pixelsPerUnitMultiplier;
}

float Image::PreferredWidth() const
{
	const Sprite* active = ActiveSprite();
	return active != nullptr ? active->PixelRect.width / PixelsPerUnit() : 0.0f;
}

float Image::PreferredHeight() const
{
	const Sprite* active = ActiveSprite();
	return active != nullptr ? active->PixelRect.height / PixelsPerUnit() : 0.0f;
}

bool Image::IsRaycastLocationValid(math::Vector2 localPoint) const
{
	const Sprite* active = ActiveSprite();
	// Without a threshold or a sprite the whole rect catches pointers.
	if (alphaHitThreshold <= 0.0f || active == nullptr)
	{
		return true;
	}
	const math::Rect rect = Rect().GetRect();
	if (rect.width <= 0.0f || rect.height <= 0.0f)
	{
		return false;
	}
	// Position inside the rect as 0..1 from its (x, y) corner; the check above keeps the divisors
	// positive.
	const math::Vector2 fraction{(localPoint.x - rect.x) / rect.width, (localPoint.y - rect.y) / rect.height};
	return active->AlphaAt(fraction) >= alphaHitThreshold;
}

} // namespace platform::ui
