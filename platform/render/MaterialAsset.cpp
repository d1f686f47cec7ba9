/*
 * Turns a shader name, colour and render queue into a material. SharedMaterial caches the first
 * success in made, so later edits of the asset's fields do not reach it, while Make keeps no state
 * and leaves logging to its caller.
 */
#include "platform/render/MaterialAsset.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

#include <algorithm>

namespace platform::render
{

std::shared_ptr<Material> MaterialAsset::SharedMaterial() const
{
	if (made == nullptr)
	{
		std::string error;
		made = Make(shader, color, renderQueue, error);
		// A failure leaves made null, so the next call tries again and logs again.
		if (made == nullptr)
		{
			core::Log::Error("Material asset '" + Name() + "': " + error);
		}
	}
	return made;
}

std::shared_ptr<Material> MaterialAsset::Make(std::string_view shaderName, std::optional<math::Color> color,
                                              int renderQueue, std::string& error)
{
	// Shader::Find logs unknown names; documents report them through their own diagnostics instead.
	const std::span<const Shader* const> shaders = Shader::All();
	const auto found = std::find_if(shaders.begin(), shaders.end(),
	                                [shaderName](const Shader* candidate) { return candidate->Name() == shaderName; });
	if (found == shaders.end())
	{
		error = "unknown shader '" + std::string(shaderName) + "'";
		return nullptr;
	}
	auto material = std::make_shared<Material>(**found);
	material->SetName(shaderName);
	if (color)
	{
		material->SetColor(ShaderNames::Color, *color);
	}
	// 0 counts as a given queue; a negative value keeps the one taken from the shader.
	if (renderQueue >= 0)
	{
		material->SetRenderQueue(renderQueue);
	}
	return material;
}

} // namespace platform::render
