#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <string>

namespace platform::ui
{

class RectTransform;

/// Base of everything a canvas draws: a colour and whether it catches pointers. Main thread only.
class Graphic : public core::Component
{
public:
	math::Color GetColor() const { return color; }
	void SetColor(math::Color value) { color = value; }
	/// Alpha of the colour (0..1).
	float Alpha() const { return color.a; }
	void SetAlpha(float value) { color.a = value; }
	/// True: raycasts can hit it (the default).
	bool RaycastTarget() const { return raycastTarget; }
	void SetRaycastTarget(bool value) { raycastTarget = value; }
	/// Material name; empty uses the default UI material.
	const std::string& MaterialName() const { return materialName; }
	void SetMaterialName(std::string value) { materialName = std::move(value); }

	/// The rect it covers. [Limit: the object has a rect transform; asserts otherwise]
	RectTransform& Rect() const;
	/// False for graphics that only catch pointers.
	virtual bool DrawsGeometry() const { return true; }
	/// A further hit check after the rect test; localPoint is relative to the pivot. True unless overridden.
	virtual bool IsRaycastLocationValid(math::Vector2 localPoint) const;

private:
	friend struct UiTypeRegistration;

	std::string materialName;
	math::Color color = math::Color::White();
	bool raycastTarget = true;
};

/// Catches pointers over its rect and draws nothing (invisible hit areas).
class RaycastOnlyGraphic final : public Graphic
{
public:
	bool DrawsGeometry() const override { return false; }
};

} // namespace platform::ui
