/*
 * Parses playlists from JSON text strictly and all or nothing: the first problem found discards
 * the whole result. ParsePlaylists checks the document and the uniqueness of names, and
 * ReadPlaylist checks each entry. Both report problems by throwing PlaylistError, which
 * ParsePlaylists turns into the error text of its result.
 */
#include "platform/audio/Playlist.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace platform::audio
{
namespace
{

using Json = nlohmann::json;

// A type of its own, so that the catch in ParsePlaylists takes these errors and lets others, such
// as running out of memory, pass through.
struct PlaylistError : std::runtime_error
{
	using std::runtime_error::runtime_error;
};

void RefuseUnknownKeys(const Json& json, const std::set<std::string>& known, const std::string& where)
{
	for (const auto& [key, unused] : json.items())
	{
		if (!known.contains(key))
		{
			throw PlaylistError(where + ": unknown key \"" + key + "\"");
		}
	}
}

Playlist ReadPlaylist(const Json& json, std::size_t index)
{
	// Errors name the playlist by its zero-based index until its name has been read.
	std::string where = "playlist " + std::to_string(index);
	if (!json.is_object())
	{
		throw PlaylistError(where + ": must be an object");
	}
	RefuseUnknownKeys(json, {"name", "songs"}, where);
	// The order matters: reading a missing key from a const JSON object is undefined, and get on a
	// value that is not a string throws the library's own error, which ParsePlaylists does not
	// catch.
	if (!json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty())
	{
		throw PlaylistError(where + ": \"name\" must be a non-empty string");
	}
	Playlist playlist;
	playlist.name = json["name"].get<std::string>();
	where = "playlist \"" + playlist.name + "\"";
	if (!json.contains("songs") || !json["songs"].is_array() || json["songs"].empty())
	{
		throw PlaylistError(where + ": \"songs\" must be a non-empty array");
	}
	for (const Json& song : json["songs"])
	{
		if (!song.is_string() || song.get<std::string>().empty())
		{
			throw PlaylistError(where + ": every song must be a non-empty string");
		}
		playlist.songs.push_back(song.get<std::string>());
	}
	return playlist;
}

} // namespace

PlaylistsResult ParsePlaylists(std::string_view text)
{
	// The last argument turns exceptions off, so a syntax error comes back as a discarded value.
	const Json json = Json::parse(text, nullptr, false);
	if (json.is_discarded())
	{
		return {std::nullopt, "playlists: not valid JSON"};
	}
	try
	{
		if (!json.is_object())
		{
			throw PlaylistError("playlists: the document must be an object");
		}
		RefuseUnknownKeys(json, {"playlists"}, "playlists");
		if (!json.contains("playlists") || !json["playlists"].is_array())
		{
			throw PlaylistError("playlists: \"playlists\" must be an array");
		}
		std::vector<Playlist> playlists;
		std::set<std::string> names;
		for (std::size_t i = 0; i < json["playlists"].size(); ++i)
		{
			Playlist playlist = ReadPlaylist(json["playlists"][i], i);
			// Names are compared exactly, so two that differ only in case are both accepted.
			if (!names.insert(playlist.name).second)
			{
				throw PlaylistError("playlist \"" + playlist.name + "\": the name is used twice");
			}
			playlists.push_back(std::move(playlist));
		}
		return {std::move(playlists), {}};
	}
	catch (const PlaylistError& error)
	{
		return {std::nullopt, error.what()};
	}
}

} // namespace platform::audio
