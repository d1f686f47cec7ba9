#pragma once

#include "platform/core/ConfigAsset.h"
#include "platform/math/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::render
{

class Material;

/// A material described in a configuration asset ("Materials/<name>"): {"type": "MaterialAsset", "shader":
/// "Zarnok/SimpleLit", "color": "#RRGGBB", "renderQueue": 2000}. Renderers that name the asset share one material.
/// Main thread only.
class MaterialAsset : public core::ConfigAsset
{
public:
	/// A registered shader name (Shader::All).
	std::string shader;
	math::Color color = math::Color::White();
	/// -1: the shader's queue.
	int renderQueue = -1;

	/// The material the asset describes, made on first use and shared afterwards; nullptr (logged error naming the
	/// asset) when the shader is not registered.
	std::shared_ptr<Material> SharedMaterial() const;

	/// A new material of the shader named shaderName with the colour (when given) and render queue (-1 keeps the
	/// shader's); nullptr with the reason in error when the name is not a registered shader. Logs nothing.
	static std::shared_ptr<Material> Make(std::string_view shaderName, std::optional<math::Color> color,
	                                      int renderQueue, std::string& error);

private:
	mutable std::shared_ptr<Material> made;
};

} // namespace platform::render
