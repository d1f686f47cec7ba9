/*
 * Copies a colour member into one material of the object's renderer every frame. Awake picks the
 * material and caches the property id; Update repeats the write.
 */
#include "libs/utils/scene/ColorAnimationProxy.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

#include <cstddef>
#include <span>

namespace TavrikLib::Utils
{

void ColorAnimationProxy::Awake()
{
	platform::render::Renderer* own = GetComponent<platform::render::Renderer>();
	platform::core::Assert(own != nullptr, "ColorAnimationProxy needs a Renderer on its object");
	const std::span<const std::shared_ptr<platform::render::Material>> materials = own->GetMaterials();
	// The sign is tested before the cast to an unsigned type; with two materials, indices 0 and 1
	// pass.
	if (materialIdx < 0 || static_cast<std::size_t>(materialIdx) >= materials.size())
	{
		platform::core::Log::Error("Material id is outside of range");
		material.reset();
		return;
	}
	material = materials[static_cast<std::size_t>(materialIdx)];
	// The id is looked up once, so a later change of colorShaderId has no effect on the writes.
	colorPropertyId = platform::render::Shader::PropertyToID(colorShaderId);
	WriteColor();
}

void ColorAnimationProxy::Update()
{
	WriteColor();
}

void ColorAnimationProxy::WriteColor()
{
	if (material != nullptr)
	{
		material->SetColor(colorPropertyId, animatedColor);
	}
}

} // namespace TavrikLib::Utils
