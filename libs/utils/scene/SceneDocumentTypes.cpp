/*
 * Registers the mesh combiner component and its serialized fields with the document system, after
 * the render types it depends on.
 */
#include "libs/utils/scene/SceneDocumentTypes.h"

#include "libs/utils/scene/TavrikMeshCombiner.h"
#include "platform/core/DocumentTypes.h"
#include "platform/render/RenderDocumentTypes.h"

namespace TavrikLib::Utils
{

/// Friend of the registered types: field registration needs their private members.
struct SceneDocumentTypes
{
	static void Register()
	{
		// The strings are the keys that documents use and need not match the member names, so
		// changing one breaks existing documents while renaming a member does not.
		platform::core::DocumentTypes::RegisterComponent<TavrikMeshCombiner>("TavrikMeshCombiner",
		                                                                     "TavrikLib.Utils.TavrikMeshCombiner")
			.Field("IncludeThisTransformToCombine", &TavrikMeshCombiner::IncludeThisTransformToCombine)
			.Field("useOnlyMeshesWithSameMaterial", &TavrikMeshCombiner::useOnlyMeshesWithSameMaterial)
			.Field("excludedTransforms", &TavrikMeshCombiner::excludedTransforms)
			.Field("reflectionProbeUsage", &TavrikMeshCombiner::reflectionProbeUsabe);
	}
};

void RegisterSceneComponentTypes()
{
	// The initialiser of a static local runs once, on the first call.
	static const bool registered = []
	{
		platform::render::RegisterRenderComponentTypes();
		SceneDocumentTypes::Register();
		return true;
	}();
	(void)registered;
}

} // namespace TavrikLib::Utils
