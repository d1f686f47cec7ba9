/*
 * Replaces the plain per-frame write of the base proxy with one whose alpha and size follow the
 * angle to the top camera. Start has the root container fill in the camera source; until then
 * Update finds none and leaves the reference untouched.
 */
#include "libs/utils/particles/ParticlesCacheProxyAngleDependent.h"

#include "libs/utils/ITopCameraSource.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "shell/core/ContainerHolder.h"

namespace TavrikLib::Utils
{

DependencyInjectionCore::InjectableType<ParticlesCacheProxyAngleDependent>
ParticlesCacheProxyAngleDependent::DeclareType()
{
	DependencyInjectionCore::InjectableType<ParticlesCacheProxyAngleDependent> type(
		"ParticlesCacheProxyAngleDependent", "TavrikLib.Utils.ParticlesCacheProxyAngleDependent");
	type.Base<ParticlesCacheProxy>().Dependency("_cameraStack", &ParticlesCacheProxyAngleDependent::cameraStack);
	platform::core::DocumentTypeBuilder<ParticlesCacheProxyAngleDependent>(type.Builder())
		.Field("angleToSize", &ParticlesCacheProxyAngleDependent::angleToSize);
	return type;
}

void ParticlesCacheProxyAngleDependent::Start()
{
	DependencyInjectionCore::ContainerHolder::Container().BuildUp(*this);
}

void ParticlesCacheProxyAngleDependent::Update()
{
	const ITopCameraSource* source = cameraStack.Get();
	const platform::render::Camera* camera = source != nullptr ? source->TopCamera() : nullptr;
	if (camera == nullptr)
	{
		return;
	}
	using platform::math::Mathf;
	// The dot product is negated because an object facing the camera looks against its view:
	// opposite directions give -1 and so 1, a 60 degree turn from there gives 0.5.
	const float facing =
		Mathf::Clamp01(-platform::math::Vector3::Dot(GetTransform().Forward(), camera->GetTransform().Forward()));
	const float factor = angleToSize.Evaluate(facing);
	platform::math::Color32 color = StartColor;
	// The curve's alpha replaces that of StartColor. Only alpha is clamped: a factor of 1.2 gives
	// alpha 255 but still 1.2 times StartSize.
	color.a = static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(factor) * 255.0f));
	WriteReference(color, factor * StartSize);
}

} // namespace TavrikLib::Utils
