#pragma once

#include "platform/audio/Playlist.h"
#include "platform/audio/SoundHandle.h"
#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::audio
{

/// A scene's music: plays the songs of one playlist in turn on the "Music" bus of the current audio system, each
/// song once, then the next, from the first again after the last. Its own volume and mute apply to its song; the
/// playlist master volume (the bus volume) applies to every controller. Main thread only.
class PlaylistController final : public core::Component
{
public:
	static constexpr std::string_view MusicBus = "Music";

	/// Registers the component for scene documents ("PlaylistController": "playlists", "songGroups"). Once per
	/// process.
	static void RegisterTypes();

	/// Resource path of the playlist list (".json").
	std::string playlists = "Sounds/Playlists";
	/// Resource path of the sound groups the songs name (".json"); loaded into the audio system on wake.
	std::string songGroups = "Sounds/Music";

	/// The bus volume of the current audio system; 1 without one.
	static float PlaylistMasterVolume();
	/// Sets the bus volume (0..1, clamped); nothing without a current audio system.
	static void SetPlaylistMasterVolume(float volume);

	/// Stops the song playing and starts the first song of the named playlist; false, with a logged error and
	/// nothing changed, for a playlist that is not in the list.
	bool StartPlaylist(std::string_view name);
	void StopPlaylist();
	/// The playlist started last; empty when stopped or never started.
	const std::string& CurrentPlaylist() const { return current; }
	/// Index of the song playing in the current playlist; -1 when none.
	int CurrentSong() const { return current.empty() ? -1 : songIndex; }
	bool IsPlaying() const { return song.IsPlaying(); }

	float Volume() const { return volume; }
	/// 0..1 (clamped).
	void SetVolume(float value);
	bool IsMuted() const { return muted; }
	void SetMuted(bool value);

	/// Reads the playlists and song groups again (done on wake); false with a logged error when a file is missing or
	/// wrong, keeping no playlists.
	bool Load();

protected:
	void Awake() override;
	void Update() override;
	void OnDestroy() override;

private:
	const Playlist* Find(std::string_view name) const;
	void PlaySong();
	void ApplyVolume() const;

	std::vector<Playlist> loaded;
	std::string current;
	int songIndex = 0;
	SoundHandle song;
	float volume = 1.0f;
	bool muted = false;
};

} // namespace platform::audio
