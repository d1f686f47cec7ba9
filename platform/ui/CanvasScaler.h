#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform::ui
{

enum class ScaleMode
{
	ConstantPixelSize,   // the scale factor as set
	ScaleWithScreenSize, // screen against the reference resolution, matched between width and height
};

/// Sets the scale factor of the canvas on its object. Defaults: scale with screen size, reference 1920x1080,
/// matching height, 100 reference pixels per unit: the scale factor is screen height / 1080.
class CanvasScaler final : public core::Component
{
public:
	ScaleMode UiScaleMode() const { return mode; }
	void SetUiScaleMode(ScaleMode value) { mode = value; }
	math::Vector2 ReferenceResolution() const { return referenceResolution; }
	/// [Limit: both > 0]
	void SetReferenceResolution(math::Vector2 value) { referenceResolution = value; }
	/// 0 matches width, 1 height; in between blends logarithmically.
	float MatchWidthOrHeight() const { return match; }
	void SetMatchWidthOrHeight(float value) { match = value; }
	/// Scale factor of constant pixel size mode.
	float ConstantScaleFactor() const { return constantScale; }
	void SetConstantScaleFactor(float value) { constantScale = value; }
	float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }
	void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit = value; }
	/// Reference width / height.
	float ReferenceAspect() const { return referenceResolution.x / referenceResolution.y; }

	/// The scale factor for a screen of width x height pixels. [Limit: both > 0; 1 otherwise]
	float ComputeScaleFactor(int width, int height) const;

private:
	friend struct UiTypeRegistration;

	math::Vector2 referenceResolution{1920.0f, 1080.0f};
	ScaleMode mode = ScaleMode::ScaleWithScreenSize;
	float match = 1.0f;
	float constantScale = 1.0f;
	float referencePixelsPerUnit = 100.0f;
};

} // namespace platform::ui
