/*
 * Connects the render components and configuration assets to the document system by giving each
 * type a short name, a full name and a list of named fields bound to its members.
 * RegisterRenderComponentTypes is the entry point and runs Register once; Register then works from
 * base types to derived ones, so that renderers can refer to the fields of Renderer instead of
 * repeating them.
 */
#include "platform/render/RenderDocumentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/MeshAsset.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/internal/RenderFieldTraits.h"

namespace platform::render
{

using core::DocumentTypes;

/// Friend of the registered types: field registration needs their private members.
struct RenderDocumentTypes
{
	// The strings are the keys documents use and are independent of the C++ names. A member can be
	// renamed freely, but changing a key changes the document format.
	static void Register()
	{
		// Registered first because the renderers below name it as their base. It goes through the
		// type registry and a builder directly, not through RegisterComponent as the concrete
		// components do.
		core::DocumentTypeBuilder<Renderer>(
			runtime::TypeRegistry::Register<Renderer>("Renderer", "Platform.Render.Renderer"))
			.Field("materials", &Renderer::materials)
			.Field("shadowCastingMode", &Renderer::shadowCasting)
			.Field("receiveShadows", &Renderer::receiveShadows)
			.Field("sortingOrder", &Renderer::sortingOrder);

		// Some keys differ from their members here, such as "nearClipPlane" for nearClip and
		// "farClipPlane" for farClip.
		DocumentTypes::RegisterComponent<Camera>("Camera", "Platform.Render.Camera")
			.Field("fieldOfView", &Camera::fieldOfView)
			.Field("nearClipPlane", &Camera::nearClip)
			.Field("farClipPlane", &Camera::farClip)
			.Field("orthographic", &Camera::orthographic)
			.Field("orthographicSize", &Camera::orthographicSize)
			.Field("depth", &Camera::depth)
			.Field("cullingMask", &Camera::cullingMask)
			.Field("clearFlags", &Camera::clearFlags)
			.Field("backgroundColor", &Camera::backgroundColor);
		// The key is "lightType" although the member is plain type.
		DocumentTypes::RegisterComponent<Light>("Light", "Platform.Render.Light")
			.Field("lightType", &Light::type)
			.Field("color", &Light::color)
			.Field("intensity", &Light::intensity);
		DocumentTypes::RegisterComponent<MeshFilter>("MeshFilter", "Platform.Render.MeshFilter")
			.Field("mesh", &MeshFilter::mesh);

		// Adds no fields of its own: materials, shadow settings and sorting order come from
		// Renderer. The cached filter handle is left out, since it is looked up again when needed.
		DocumentTypes::RegisterComponent<MeshRenderer>("MeshRenderer", "Platform.Render.MeshRenderer").Base<Renderer>();
		DocumentTypes::RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer",
		                                                         "Platform.Render.ParticleSystemRenderer")
			.Base<Renderer>();
		// The mesh is stored under "sharedMesh" here but under "mesh" for MeshFilter, so the two
		// keys are not interchangeable.
		DocumentTypes::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer",
		                                                      "Platform.Render.SkinnedMeshRenderer")
			.Base<Renderer>()
			.Field("sharedMesh", &SkinnedMeshRenderer::mesh)
			.Field("bones", &SkinnedMeshRenderer::bones)
			.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)
			.Field("quality", &SkinnedMeshRenderer::quality);
		DocumentTypes::RegisterComponent<LineRenderer>("LineRenderer", "Platform.Render.LineRenderer")
			.Base<Renderer>()
			.Field("positions", &LineRenderer::positions)
			.Field("useWorldSpace", &LineRenderer::useWorldSpace)
			.Field("loop", &LineRenderer::loop)
			.Field("startWidth", &LineRenderer::startWidth)
			.Field("endWidth", &LineRenderer::endWidth)
			.Field("widthMultiplier", &LineRenderer::widthMultiplier)
			.Field("colorGradient", &LineRenderer::colorGradient);
		// Its base is LineRenderer, not Renderer, so it must follow the line registration above
		// and reaches the common renderer fields through it.
		DocumentTypes::RegisterComponent<TrailRenderer>("TrailRenderer", "Platform.Render.TrailRenderer")
			.Base<LineRenderer>()
			.Field("time", &TrailRenderer::time)
			.Field("emitting", &TrailRenderer::emitting)
			.Field("minVertexDistance", &TrailRenderer::minVertexDistance);

		// Configuration assets are registered through a call of their own and have no base here,
		// so every field they offer is listed.
		DocumentTypes::RegisterConfigAsset<MaterialAsset>("MaterialAsset", "Platform.Render.MaterialAsset")
			.Field("shader", &MaterialAsset::shader)
			.Field("color", &MaterialAsset::color)
			.Field("renderQueue", &MaterialAsset::renderQueue);
		DocumentTypes::RegisterConfigAsset<MeshAsset>("MeshAsset", "Platform.Render.MeshAsset")
			.Field("vertices", &MeshAsset::vertices)
			.Field("normals", &MeshAsset::normals)
			.Field("uv", &MeshAsset::uv)
			.Field("subMeshes", &MeshAsset::subMeshes);
	}
};

void RegisterRenderComponentTypes()
{
	// A function-local static is initialised once, on the first call, so later calls skip the
	// lambda. If Register throws, the static stays uninitialised and the next call runs it again.
	static const bool registered = []
	{
		RenderDocumentTypes::Register();
		return true;
	}();
	(void)registered;
}

} // namespace platform::render
