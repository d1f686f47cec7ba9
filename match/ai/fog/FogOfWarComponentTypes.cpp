/*
 * Binds the document field names of the fog-of-war components to their C++ members. One call
 * registers the world, the revealer and the hideable together, and a lookup in the type registry
 * turns repeated calls into no-ops.
 */
#include "match/ai/fog/FogOfWarComponentTypes.h"

#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/FogOfWarRevealer3D.h"
#include "match/ai/fog/FogOfWarWorld.h"
#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace FOW
{

void RegisterFogOfWarComponentTypes()
{
	using platform::core::DocumentTypes;
	// FogOfWarWorld stands for all three: it is registered only here among them, so a new
	// component added below is covered by the same check.
	if (platform::runtime::TypeRegistry::Of<FogOfWarWorld>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterComponent<FogOfWarWorld>("FogOfWarWorld", "FOW.FogOfWarWorld")
		.Field("FogType", &FogOfWarWorld::fogType)
		.Field("softenDistance", &FogOfWarWorld::softenDistance)
		.Field("maxPossibleRevealers", &FogOfWarWorld::maxPossibleRevealers);
	DocumentTypes::RegisterComponent<FogOfWarRevealer3D>("FogOfWarRevealer3D", "FOW.FogOfWarRevealer3D")
		.Field("viewRadius", &FogOfWarRevealer3D::viewRadius)
		.Field("viewAngle", &FogOfWarRevealer3D::viewAngle)
		.Field("unobscuredRadius", &FogOfWarRevealer3D::unobscuredRadius)
		.Field("revealHidersInFadeOutZone", &FogOfWarRevealer3D::revealHidersInFadeOutZone)
		.Field("eyeOffset", &FogOfWarRevealer3D::eyeOffset)
		.Field("obstacleMask", &FogOfWarRevealer3D::obstacleMask)
		.Field("RaycastResolution", &FogOfWarRevealer3D::raycastResolution);
	// These members are private; the hideable grants access by declaring this function a friend.
	DocumentTypes::RegisterComponent<FogOfWarHideable>("FogOfWarHideable", "FOW.FogOfWarHideable")
		.Field("isStatic", &FogOfWarHideable::isStatic)
		.Field("radius", &FogOfWarHideable::radius);
}

} // namespace FOW
