/*
 * Draws the name and layout picture of the current raid's map. OnEnable resolves the scene
 * controller and the designs first and builds last, because Build reads both; each enable repeats
 * this, so a reopened overlay shows the map that is current then.
 */
#include "ui/match/overlays/MapOverlay.h"

#include "libs/utils/D.h"
#include "match/world/GameplaySceneController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/MapsDesignsContainer.h"

#include <string>

namespace Zarnok::UI
{

void MapOverlay::Build()
{
	AScreen::Build();
	if (mapsDesigns == nullptr)
	{
		return;
	}
	const GameplaySceneController* scene = sceneController.Get();
	// Without a scene controller the lookup still runs, with an empty id.
	const MapDesign& design = mapsDesigns->GetDesign(scene != nullptr ? scene->MapId() : std::string());
	// The key itself is the text when there is no localisation.
	nameText->SetText(loc != nullptr ? loc->Get(design.nameLocKey) : design.nameLocKey);
	layoutImage->SetSprite(GetSprite(design.layoutSprite));
}

void MapOverlay::Awake()
{
	D::Assert(nameText.Get() != nullptr && layoutImage.Get() != nullptr,
	          "MapOverlay: the template sets no nameText or layoutImage");
	AScreen::Awake();
}

void MapOverlay::OnEnable()
{
	AScreen::OnEnable();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	sceneController = container.Resolve<GameplaySceneController>().get();
	mapsDesigns = container.Resolve<MapsDesignsContainer>();
	Build();
}

} // namespace Zarnok::UI
