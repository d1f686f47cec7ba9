/*
 * Keeps a playlist sounding by polling: Update sees that the current handle no longer plays and
 * moves on to the next song. StartPlaylist and Update look playlists up in the list that Load
 * fills, so a successful Load, normally from Awake, has to come first. The selection is kept as a
 * name and an index and looked up again on each use, so a reload leaves no dangling pointer to an
 * old entry.
 */
#include "platform/audio/PlaylistController.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/math/Mathf.h"

namespace platform::audio
{

void PlaylistController::RegisterTypes()
{
	static const bool registered = []
	{
		core::DocumentTypes::RegisterComponent<PlaylistController>("PlaylistController",
		                                                           "Platform.Audio.PlaylistController")
			.Field("playlists", &PlaylistController::playlists)
			.Field("songGroups", &PlaylistController::songGroups);
		return true;
	}();
	(void)registered;
}

float PlaylistController::PlaylistMasterVolume()
{
	const AudioSystem* audio = AudioSystem::Current();
	return audio != nullptr ? audio->BusVolume(MusicBus) : 1.0f;
}

void PlaylistController::SetPlaylistMasterVolume(float value)
{
	if (AudioSystem* audio = AudioSystem::Current())
	{
		audio->SetBusVolume(MusicBus, value);
	}
}

bool PlaylistController::Load()
{
	// Cleared before anything can fail, so each early return below leaves an empty list, not the
	// previous one.
	loaded.clear();
	const std::optional<std::string> text = core::Resources::ReadText(playlists, ".json");
	if (!text)
	{
		core::Log::Error("Audio: cannot read playlists \"" + playlists + "\"");
		return false;
	}
	PlaylistsResult result = ParsePlaylists(*text);
	if (!result.playlists)
	{
		core::Log::Error("Audio: " + playlists + ": " + result.error);
		return false;
	}
	AudioSystem* audio = AudioSystem::Current();
	// Without an audio system the groups are skipped and loading still succeeds.
	if (audio != nullptr && !audio->LoadGroups(songGroups))
	{
		return false;
	}
	loaded = std::move(*result.playlists);
	return true;
}

void PlaylistController::Awake()
{
	Load();
}

bool PlaylistController::StartPlaylist(std::string_view name)
{
	// Checked before any change, so an unknown name leaves the current song playing.
	if (Find(name) == nullptr)
	{
		core::Log::Error("Audio: no playlist \"" + std::string(name) + "\"");
		return false;
	}
	// PlaySong overwrites the handle, and a voice not stopped by then could no longer be reached
	// from here.
	song.Stop();
	current = std::string(name);
	songIndex = 0;
	PlaySong();
	return true;
}

void PlaylistController::StopPlaylist()
{
	song.Stop();
	song = {};
	// Playlist names are non-empty, so an empty name finds nothing and Update stays idle.
	current.clear();
}

void PlaylistController::SetVolume(float value)
{
	volume = math::Mathf::Clamp01(value);
	ApplyVolume();
}

void PlaylistController::SetMuted(bool value)
{
	muted = value;
	ApplyVolume();
}

void PlaylistController::Update()
{
	const Playlist* playlist = Find(current);
	if (playlist == nullptr || song.IsPlaying())
	{
		return;
	}
	// Wraps to the start: with three songs, index 2 gives (2 + 1) % 3 = 0. The parser requires at
	// least one song, so the divisor is not zero.
	songIndex = (songIndex + 1) % static_cast<int>(playlist->songs.size());
	PlaySong();
}

void PlaylistController::OnDestroy()
{
	song.Stop();
}

const Playlist* PlaylistController::Find(std::string_view name) const
{
	for (const Playlist& playlist : loaded)
	{
		if (playlist.name == name)
		{
			return &playlist;
		}
	}
	return nullptr;
}

void PlaylistController::PlaySong()
{
	AudioSystem* audio = AudioSystem::Current();
	const Playlist* playlist = Find(current);
	if (audio == nullptr || playlist == nullptr)
	{
		return;
	}
	song = audio->Play2D(playlist->songs[static_cast<std::size_t>(songIndex)], 1.0f);
	ApplyVolume();
}

void PlaylistController::ApplyVolume() const
{
	// Mute sends 0 but leaves the stored volume alone, so unmuting brings back, say, 0.6.
	song.FadeTo(muted ? 0.0f : volume, 0.0f);
}

} // namespace platform::audio
