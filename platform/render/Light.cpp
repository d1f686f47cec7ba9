/*
 * Enabled lights enter the render registry under their instance id and leave it when disabled;
 * Main walks that registry and returns the first directional one.
 */
#include "platform/render/Light.h"

#include "platform/render/internal/RenderRegistry.h"

namespace platform::render
{

Light* Light::Main()
{
	for (const auto& [id, light] : internal::RenderRegistry::Instance().Lights())
	{
		if (light->Type() == LightType::Directional)
		{
			return light;
		}
	}
	return nullptr;
}

void Light::OnEnable()
{
	internal::RenderRegistry::Instance().Lights()[InstanceId()] = this;
}

void Light::OnDisable()
{
	internal::RenderRegistry::Instance().Lights().erase(InstanceId());
}

} // namespace platform::render
