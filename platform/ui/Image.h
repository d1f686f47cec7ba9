#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace platform::render
{
class Texture;
}

namespace platform::ui
{

/// Draws a sprite (or a plain colour without one) over its rect, simple, nine-sliced, tiled or filled. Reports the
/// sprite's size as its preferred size. Pixels with alpha below the hit threshold do not catch pointers.
class Image final : public Graphic, public ILayoutElement
{
public:
	enum class Type
	{
		Simple,
		Sliced,
		Tiled,
		Filled,
	};
	enum class FillMethod
	{
		Horizontal,
		Vertical,
		Radial90,
		Radial180,
		Radial360,
	};

	const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
	void SetSprite(std::shared_ptr<const Sprite> value)
	{
		sprite = std::move(value);
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	/// Drawn instead of the sprite while set.
	const std::shared_ptr<const Sprite>& OverrideSprite() const { return overrideSprite; }
	void SetOverrideSprite(std::shared_ptr<const Sprite> value)
	{
		overrideSprite = std::move(value);
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	/// The override sprite when set, else the sprite (may be null).
	const Sprite* ActiveSprite() const;

	Type GetType() const { return type; }
	void SetType(Type value)
	{
		type = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	FillMethod GetFillMethod() const { return fillMethod; }
	void SetFillMethod(FillMethod value) { fillMethod = value; }
	/// 0..1 (clamped).
	float FillAmount() const { return fillAmount; }
	void SetFillAmount(float value);
	/// Edge or corner the fill starts from (0..3 as the method counts them).
	int FillOrigin() const { return fillOrigin; }
	void SetFillOrigin(int value) { fillOrigin = value; }
	bool FillClockwise() const { return fillClockwise; }
	void SetFillClockwise(bool value) { fillClockwise = value; }
	bool FillCenter() const { return fillCenter; }
	void SetFillCenter(bool value) { fillCenter = value; }
	bool PreserveAspect() const { return preserveAspect; }
	void SetPreserveAspect(bool value)
	{
		preserveAspect = value;
		LayoutRebuilder::MarkLayoutForRebuild(*this);
	}
	float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier; }
	/// [Limit: > 0; other values are ignored]
	void SetPixelsPerUnitMultiplier(float value);
	float AlphaHitTestMinimumThreshold() const { return alphaHitThreshold; }
	void SetAlphaHitTestMinimumThreshold(float value) { alphaHitThreshold = value; }

	bool IsRaycastLocationValid(math::Vector2 localPoint) const override;

	float MinWidth() const override { return 0.0f; }
	/// Sprite width in canvas units (sprite pixels at 100 pixels per unit); 0 without a sprite.
	float PreferredWidth() const override;
	float FlexibleWidth() const override { return -1.0f; }
	float MinHeight() const override { return 0.0f; }
	float PreferredHeight() const override;
	float FlexibleHeight() const override { return -1.0f; }
	int LayoutPriority() const override { return 0; }

private:
	friend struct UiTypeRegistration;

	float PixelsPerUnit() const;

	std::shared_ptr<const Sprite> sprite;
	std::shared_ptr<const Sprite> overrideSprite;
	Type type = Type::Simple;
	FillMethod fillMethod = FillMethod::Radial360;
	float fillAmount = 1.0f;
	float pixelsPerUnitMultiplier = 1.0f;
	float alphaHitThreshold = 0.0f;
	int fillOrigin = 0;
	bool fillClockwise = true;
	bool fillCenter = true;
	bool preserveAspect = false;
};

/// Draws a texture (or render texture) over its rect with a UV rect: the texture set here, else the one the UI
/// renderer knows by name.
class RawImage final : public Graphic
{
public:
	const std::string& TextureName() const { return textureName; }
	void SetTextureName(std::string value) { textureName = std::move(value); }
	/// A texture drawn directly (a render texture made at run time); nullptr draws the named one.
	const std::shared_ptr<const render::Texture>& Texture() const { return texture; }
	void SetTexture(std::shared_ptr<const render::Texture> value) { texture = std::move(value); }
	/// Part of the texture shown, in UV units; (0, 0, 1, 1) is all of it.
	math::Rect UvRect() const { return uvRect; }
	void SetUvRect(math::Rect value) { uvRect = value; }

private:
	friend struct UiTypeRegistration;

	std::string textureName;
	std::shared_ptr<const render::Texture> texture;
	math::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace platform::ui
