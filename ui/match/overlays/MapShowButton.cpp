/*
 * Switches a map overlay's object on for a press and off for the release. Both handlers go through
 * one helper, which does nothing, not even the sound, when the overlay handle is empty.
 */
#include "ui/match/overlays/MapShowButton.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "ui/match/MatchSoundCues.h"
#include "ui/match/overlays/MapOverlay.h"

#include <string_view>

namespace Zarnok::UI
{

namespace
{

void Show(MapOverlay* overlay, bool show, std::string_view cue)
{
	if (overlay == nullptr)
	{
		return;
	}
	overlay->Object().SetActive(show);
	// With no current audio system the overlay still switches, silently.
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play2D(cue, 1.0f);
	}
}

} // namespace

void MapShowButton::OnPointerDown(platform::ui::PointerEventData& /*eventData*/)
{
	Show(overlay.Get(), true, MatchSoundCues::MinimapOpen);
}

void MapShowButton::OnPointerUp(platform::ui::PointerEventData& /*eventData*/)
{
	Show(overlay.Get(), false, MatchSoundCues::MinimapClose);
}

} // namespace Zarnok::UI
