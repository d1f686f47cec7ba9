#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio
{

/// A named sound with one or more variations (resource paths of WAV files, "Sounds/click_a").
struct SoundGroup
{
	std::string name;
	std::vector<std::string> variations;
	/// Bus every voice of the group joins; "Master" unless set.
	std::string bus = "Master";
	/// Multiplies the volume each play asks for. 0..1.
	float volume = 1.0f;
	bool loop = false;
	/// 3D voices: full volume up to minDistance, silent from maxDistance, linear in between (metres).
	float minDistance = 1.0f;
	float maxDistance = 50.0f;
};

/// The outcome of reading a group list: the groups, or none and a message naming what is wrong.
struct [[nodiscard]] SoundGroupsResult
{
	std::optional<std::vector<SoundGroup>> groups;
	std::string error;
};

/// Reads {"groups": [{"name", "variations": ["Sounds/x", ...], "bus", "volume", "loop", "minDistance",
/// "maxDistance"}]}: names unique and non-empty, at least one variation each passing the resource path check,
/// volume 0..1, 0 <= minDistance < maxDistance; unknown keys are refused. Never throws.
SoundGroupsResult ParseSoundGroups(std::string_view json);

} // namespace platform::audio
