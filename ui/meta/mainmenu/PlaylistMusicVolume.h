#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/settings/IMusicVolume.h"

namespace platform::audio
{
class PlaylistController;
}

namespace Zarnok::UI
{

/// The music volume of the settings screen applied to the music: the volume to the music bus, the mute to the
/// scene's playlist (nothing once it is destroyed). Main thread.
class PlaylistMusicVolume final : public IMusicVolume
{
public:
	explicit PlaylistMusicVolume(platform::core::Handle<platform::audio::PlaylistController> playlist);

	void SetMuted(bool muted) override;
	void SetMasterVolume(float volume) override;

private:
	platform::core::Handle<platform::audio::PlaylistController> playlist;
};

} // namespace Zarnok::UI
