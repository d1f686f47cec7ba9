#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <memory>
#include <string>

namespace platform::render
{
class Material;
}

namespace TavrikLib::Utils
{

/// Lets an animation drive a colour property of one material of the renderer on its object. When it wakes it
/// takes the renderer's own instance of material MaterialIdx and writes AnimatedColor to its property
/// ColorShaderId, then again every frame. An index outside the renderer's materials logs the error "Material id is
/// outside of range" and the proxy stays idle. The object must carry a renderer (asserts when it wakes). Main
/// thread only.
class ColorAnimationProxy : public platform::core::Component
{
public:
	/// The colour written every frame; opaque white unless set.
	platform::math::Color AnimatedColor() const { return animatedColor; }
	void SetAnimatedColor(platform::math::Color value) { animatedColor = value; }
	/// Material colour property; "_Color" unless set. Read when it wakes.
	void SetColorShaderId(std::string value) { colorShaderId = std::move(value); }
	/// Index into the renderer's materials; 0 unless set. Read when it wakes.
	void SetMaterialIdx(int value) { materialIdx = value; }
	/// The material instance written to; nullptr before waking and when the index was out of range.
	const std::shared_ptr<platform::render::Material>& HeldMaterial() const { return material; }

protected:
	void Awake() override;
	void Update() override;

private:
	void WriteColor();

	platform::math::Color animatedColor = platform::math::Color::White();
	std::string colorShaderId = "_Color";
	int materialIdx = 0;
	std::shared_ptr<platform::render::Material> material;
	int colorPropertyId = 0;
};

} // namespace TavrikLib::Utils
