/*
 * Forwards the music settings to two targets: the volume goes to the static playlist master volume
 * and works without a playlist, while muting needs a live one.
 */
#include "ui/meta/mainmenu/PlaylistMusicVolume.h"

#include "platform/audio/PlaylistController.h"

#include <utility>

namespace Zarnok::UI
{

PlaylistMusicVolume::PlaylistMusicVolume(platform::core::Handle<platform::audio::PlaylistController> playlist)
	: playlist(std::move(playlist))
{
}

void PlaylistMusicVolume::SetMuted(bool muted)
{
	if (playlist)
	{
		playlist->SetMuted(muted);
	}
}

void PlaylistMusicVolume::SetMasterVolume(float volume)
{
	platform::audio::PlaylistController::SetPlaylistMasterVolume(volume);
}

} // namespace Zarnok::UI
