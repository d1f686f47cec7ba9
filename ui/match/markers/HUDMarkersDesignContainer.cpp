/*
 * Binds the marker design's tunable values to document field names and fetches the shared asset
 * for its readers.
 */
#include "ui/match/markers/HUDMarkersDesignContainer.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"
#include "ui/match/markers/MarkerServices.h"

namespace Zarnok::UI
{

void HUDMarkersDesignContainer::RegisterTypes()
{
	// The type registry itself is the guard, so repeated calls from several places still describe
	// the fields once.
	if (platform::runtime::TypeRegistry::Of<HUDMarkersDesignContainer>() != nullptr)
	{
		return;
	}
	// Documents refer to the quoted names, so renaming a member must leave its string as it is.
	platform::core::DocumentTypes::RegisterConfigAsset<HUDMarkersDesignContainer>("HUDMarkersDesignContainer",
	                                                                              "Zarnok.UI.HUDMarkersDesignContainer")
		.Field("minBarAnimationPercentage", &HUDMarkersDesignContainer::minBarAnimationPercentage)
		.Field("mobsMarkersLifespan", &HUDMarkersDesignContainer::mobsMarkersLifespan)
		.Field("mobsMarkersFadeTime", &HUDMarkersDesignContainer::mobsMarkersFadeTime)
		.Field("mobsMarkersFadeEase", &HUDMarkersDesignContainer::mobsMarkersFadeEase);
}

std::shared_ptr<const HUDMarkersDesignContainer> HUDMarkersDesignContainer::Resolve()
{
	return ResolveDesign<HUDMarkersDesignContainer>();
}

} // namespace Zarnok::UI
