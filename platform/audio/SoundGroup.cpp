/*
 * Turns JSON text into checked sound groups, all or nothing. ParseSoundGroups checks the outer
 * document and passes each array entry to ReadGroup, which validates and copies its fields. A
 * broken rule is thrown as a GroupError from wherever it is found and caught in one place, where
 * its text becomes the error of the result. Optional keys left out keep the defaults of
 * SoundGroup.
 */
#include "platform/audio/SoundGroup.h"

#include "platform/core/ResourcePath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace platform::audio
{
namespace
{

using Json = nlohmann::json;

// A separate type tells broken rules, whose messages are already complete, from the JSON library's
// own exceptions, which get a prefix.
struct GroupError : std::runtime_error
{
	using std::runtime_error::runtime_error;
};

// Only a missing key gives the fallback; a key that is present with another type, null included,
// is an error.
float Number(const Json& json, const char* key, float fallback, const std::string& where)
{
	if (!json.contains(key))
	{
		return fallback;
	}
	if (!json[key].is_number())
	{
		throw GroupError(where + ": \"" + key + "\" must be a number");
	}
	return json[key].get<float>();
}

SoundGroup ReadGroup(const Json& json, std::size_t index)
{
	// Messages name the group by its position until its name has been read, then by the name.
	std::string where = "sound group " + std::to_string(index);
	if (!json.is_object())
	{
		throw GroupError(where + ": must be an object");
	}
	static const std::set<std::string> known = {"name", "variations",  "bus",        "volume",
	                                            "loop", "minDistance", "maxDistance"};
	// Refusing unknown keys turns a misspelling such as "volum" into an error instead of a
	// silently used default.
	for (const auto& [key, unused] : json.items())
	{
		if (!known.contains(key))
		{
			throw GroupError(where + ": unknown key \"" + key + "\"");
		}
	}
	SoundGroup group;
	// The order of the tests matters: operator[] on a const object needs an existing key, and
	// get<std::string> throws for another type.
	if (!json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty())
	{
		throw GroupError(where + ": \"name\" must be a non-empty string");
	}
	group.name = json["name"].get<std::string>();
	where = "sound group \"" + group.name + "\"";
	if (!json.contains("variations") || !json["variations"].is_array() || json["variations"].empty())
	{
		throw GroupError(where + ": \"variations\" must be a non-empty array");
	}
	for (const Json& variation : json["variations"])
	{
		if (!variation.is_string() || !core::ResourcePath::IsSafe(variation.get<std::string>()))
		{
			throw GroupError(where + ": variation " + variation.dump() + " is not a valid resource path");
		}
		group.variations.push_back(variation.get<std::string>());
	}
	if (json.contains("bus"))
	{
		if (!json["bus"].is_string() || json["bus"].get<std::string>().empty())
		{
			throw GroupError(where + ": \"bus\" must be a non-empty string");
		}
		group.bus = json["bus"].get<std::string>();
	}
	group.volume = Number(json, "volume", group.volume, where);
	// Written as a negated range so that NaN, for which both comparisons are false, would be
	// refused too.
	if (!(group.volume >= 0.0f && group.volume <= 1.0f))
	{
		throw GroupError(where + ": \"volume\" must be within 0..1");
	}
	if (json.contains("loop"))
	{
		if (!json["loop"].is_boolean())
		{
			throw GroupError(where + ": \"loop\" must be true or false");
		}
		group.loop = json["loop"].get<bool>();
	}
	group.minDistance = Number(json, "minDistance", group.minDistance, where);
	group.maxDistance = Number(json, "maxDistance", group.maxDistance, where);
	// Checked once both values are known, since either may be a default: "minDistance": 60 alone
	// fails because maxDistance stays 50.
	if (!(group.minDistance >= 0.0f && group.minDistance < group.maxDistance))
	{
		throw GroupError(where + ": distances need 0 <= minDistance < maxDistance");
	}
	return group;
}

} // namespace

SoundGroupsResult ParseSoundGroups(std::string_view json)
{
	// With exceptions switched off, a syntax error yields a discarded value, tested next.
	const Json document = Json::parse(json, nullptr, false);
	if (document.is_discarded())
	{
		return {std::nullopt, "sound groups: not valid JSON"};
	}
	try
	{
		// Since "groups" is present, a size of 1 means there is no other top-level key.
		if (!document.is_object() || !document.contains("groups") || !document["groups"].is_array() ||
		    document.size() != 1)
		{
			throw GroupError("sound groups: the document must be {\"groups\": [...]}");
		}
		std::vector<SoundGroup> groups;
		std::set<std::string> names;
		for (std::size_t i = 0; i < document["groups"].size(); ++i)
		{
			SoundGroup group = ReadGroup(document["groups"][i], i);
			// The insert reports false for a name already seen; the comparison is case-sensitive.
			if (!names.insert(group.name).second)
			{
				throw GroupError("sound group \"" + group.name + "\" appears twice");
			}
			groups.push_back(std::move(group));
		}
		// An empty "groups" array is a success with an empty list.
		return {std::move(groups), ""};
	}
	catch (const GroupError& error)
	{
		return {std::nullopt, error.what()};
	}
	catch (const Json::exception& error)
	{
		return {std::nullopt, std::string("sound groups: ") + error.what()};
	}
}

} // namespace platform::audio
