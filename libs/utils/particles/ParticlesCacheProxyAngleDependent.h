#pragma once

#include "libs/utils/particles/ParticlesCacheProxy.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Handle.h"
#include "shell/core/InjectableType.h"

namespace TavrikLib::Utils
{

class ITopCameraSource;

/// A proxy whose particle fades and shrinks as its object turns away from the top camera: with f = the object's
/// forward against the camera's (1 head-on, 0 edge-on or facing away) and k = AngleToSize at f, the particle takes
/// alpha k (clamped to 0..1) and size k x StartSize. The camera source (the camera stack) is injected from the root
/// container when the proxy starts; without it or without a top camera the particle keeps its last placing.
class ParticlesCacheProxyAngleDependent : public ParticlesCacheProxy
{
public:
	/// Registers the class (base ParticlesCacheProxy), its injected field "_cameraStack" (served as
	/// ITopCameraSource) and its document field "angleToSize".
	static DependencyInjectionCore::InjectableType<ParticlesCacheProxyAngleDependent> DeclareType();

	/// Curve from facing (0..1) to the factor k.
	void SetAngleToSize(platform::core::AnimationCurve curve) { angleToSize = std::move(curve); }

protected:
	void Start() override;
	void Update() override;

private:
	platform::core::Handle<ITopCameraSource> cameraStack;
	platform::core::AnimationCurve angleToSize;
};

} // namespace TavrikLib::Utils
