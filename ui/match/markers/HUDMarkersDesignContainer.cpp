#include "ui/match/markers/HUDMarkersDesignContainer.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

void HUDMarkersDesignContainer::RegisterTypes()
{
	if (platform::runtime::TypeRegistry::Of<HUDMarkersDesignContainer>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterConfigAsset<HUDMarkersDesignContainer>("HUDMarkersDesignContainer",
	                                                                              "Zarnok.UI.HUDMarkersDesignContainer")
		.Field("minBarAnimationPercentage", &HUDMarkersDesignContainer::minBarAnimationPercentage)
		.Field("mobsMarkersLifespan", &HUDMarkersDesignContainer::mobsMarkersLifespan)
		.Field("mobsMarkersFadeTime", &HUDMarkersDesignContainer::mobsMarkersFadeTime)
		.Field("mobsMarkersFadeEase", &HUDMarkersDesignContainer::mobsMarkersFadeEase);
}

std::shared_ptr<const HUDMarkersDesignContainer> HUDMarkersDesignContainer::Resolve()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	std::shared_ptr<const HUDMarkersDesignContainer> design =
		container.IsRegistred<HUDMarkersDesignContainer>() ? container.Resolve<HUDMarkersDesignContainer>() : nullptr;
	return design != nullptr ? design : std::make_shared<const HUDMarkersDesignContainer>();
}

} // namespace Zarnok::UI
