#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform::render
{

enum class LightType : std::uint8_t
{
	Directional,
	/// Stored for the game; the simple lit look uses only the main directional light.
	Point,
};

/// A light. The first enabled directional light (creation order) is the main light: it shines along its
/// transform's +z with Color x Intensity.
class Light : public core::Component
{
public:
	/// The main light; nullptr when there is none.
	static Light* Main();

	LightType Type() const { return type; }
	void SetType(LightType value) { type = value; }
	math::Color Color() const { return color; }
	void SetColor(math::Color value) { color = value; }
	float Intensity() const { return intensity; }
	void SetIntensity(float value) { intensity = value; }

protected:
	void OnEnable() final;
	void OnDisable() final;

private:
	friend struct RenderDocumentTypes;

	LightType type = LightType::Directional;
	math::Color color = math::Color::White();
	float intensity = 1.0f;
};

} // namespace platform::render
