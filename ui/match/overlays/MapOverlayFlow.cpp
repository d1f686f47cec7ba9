/*
 * Swaps the map overlay and the controls overlay through the flow controller and plays a cue for
 * each direction. The controller is held by handle and checked on each call, so this object does
 * not keep it alive.
 */
#include "ui/match/overlays/MapOverlayFlow.h"

#include "platform/audio/AudioSystem.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/match/MatchSoundCues.h"
#include "ui/meta/FlowController.h"

#include <string_view>

namespace Zarnok::UI
{

namespace
{

// Must match the literal given to Show in ShowMap, since hiding and the focus test find the screen
// by this name.
constexpr std::string_view MapOverlayName = "MapOverlay";

void PlayCue(std::string_view cue)
{
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D(cue, 1.0f);
	}
}

} // namespace

MapOverlayFlow::MapOverlayFlow(FlowController& flowController) : flow(flowController) {}

bool MapOverlayFlow::IsMapOverlayOnTop() const
{
	const FlowController* screens = flow.Get();
	return screens != nullptr && screens->IsFocused(MapOverlayName, GuiScreenType::Overlay);
}

void MapOverlayFlow::ShowMap(bool show)
{
	FlowController* screens = flow.Get();
	if (screens == nullptr)
	{
		return;
	}
	if (show)
	{
		// A null result means no map appeared, so the controls stay visible and no sound is
		// played.
		if (screens->Show<"MapOverlay">(GuiScreenType::Overlay) != nullptr)
		{
			screens->Hide("ControlsOverlay");
			PlayCue(MatchSoundCues::MinimapOpen);
		}
		return;
	}
	screens->Hide(MapOverlayName);
	screens->Show<"ControlsOverlay">(GuiScreenType::Overlay);
	PlayCue(MatchSoundCues::MinimapClose);
}

} // namespace Zarnok::UI
