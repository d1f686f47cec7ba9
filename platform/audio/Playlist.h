#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio
{

/// A named list of songs (sound group names) played one after another, from the first again after the last.
struct Playlist
{
	std::string name;
	std::vector<std::string> songs;
};

/// The outcome of reading a playlist list: the playlists, or none and a message naming what is wrong.
struct [[nodiscard]] PlaylistsResult
{
	std::optional<std::vector<Playlist>> playlists;
	std::string error;
};

/// Reads {"playlists": [{"name", "songs": ["group", ...]}]}: names unique and non-empty, at least one non-empty
/// song each; unknown keys are refused. Never throws.
PlaylistsResult ParsePlaylists(std::string_view json);

} // namespace platform::audio
