/*
 * Builds sprite atlases from JSON sheets and finds sprites by name. FromSheet reads the entries
 * through ReadSprite and gives up at the first bad one, so a caller gets a complete atlas or a
 * reason, not a partial result. SpriteDatabase searches its atlases, then the loose sprites, then
 * falls back to the default. Sprites are shared as const pointers, so one that was handed out
 * stays alive after it is replaced.
 */
#include "platform/ui/SpriteDatabase.h"

#include <nlohmann/json.hpp>

namespace platform::ui
{
namespace
{

using Json = nlohmann::json;

/// n numbers from an array value; false when it is not an array of exactly n numbers.
bool Numbers(const Json& value, std::size_t n, std::vector<float>& out)
{
	if (!value.is_array() || value.size() != n)
	{
		return false;
	}
	// The vector is reused between fields, so old numbers must go. After a failure it may hold
	// only part of the array.
	out.clear();
	for (const Json& item : value)
	{
		if (!item.is_number())
		{
			return false;
		}
		out.push_back(item.get<float>());
	}
	return true;
}

bool ReadSprite(const Json& entry, std::string_view textureName, Sprite& sprite, std::string& error)
{
	// The checks run left to right, and each protects the next: indexing a const JSON object with
	// a missing key is not allowed, so contains comes first.
	if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
	    entry["name"].get<std::string>().empty())
	{
		error = "a sprite without a name";
		return false;
	}
	sprite.Name = entry["name"].get<std::string>();
	sprite.TextureName = std::string(textureName);
	std::vector<float> values;
	// The sizes are read only once Numbers has confirmed four values.
	if (!entry.contains("rect") || !Numbers(entry["rect"], 4, values) || values[2] < 0.0f || values[3] < 0.0f)
	{
		error = "sprite '" + sprite.Name + "': rect must be [x, y, width, height] with sizes >= 0";
		return false;
	}
	sprite.PixelRect = {values[0], values[1], values[2], values[3]};
	// The optional fields below keep the defaults of Sprite when absent, but a field that is
	// present and malformed rejects the sprite.
	if (entry.contains("pivot"))
	{
		if (!Numbers(entry["pivot"], 2, values))
		{
			error = "sprite '" + sprite.Name + "': pivot must be [x, y]";
			return false;
		}
		sprite.Pivot = {values[0], values[1]};
	}
	if (entry.contains("pixelsPerUnit"))
	{
		if (!entry["pixelsPerUnit"].is_number() || entry["pixelsPerUnit"].get<float>() <= 0.0f)
		{
			error = "sprite '" + sprite.Name + "': pixelsPerUnit must be a number above 0";
			return false;
		}
		sprite.PixelsPerUnit = entry["pixelsPerUnit"].get<float>();
	}
	if (entry.contains("border"))
	{
		if (!Numbers(entry["border"], 4, values))
		{
			error = "sprite '" + sprite.Name + "': border must be [left, bottom, right, top]";
			return false;
		}
		sprite.Border = {values[0], values[1], values[2], values[3]};
	}
	return true;
}

} // namespace

std::optional<SpriteAtlas> SpriteAtlas::FromSheet(std::string_view atlasName, std::string_view json,
                                                  std::string_view textureName, std::string& error)
{
	// With exceptions turned off, bad JSON comes back as a discarded value, which the next check
	// turns into an error message.
	const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
	if (root.is_discarded() || !root.is_object() || !root.contains("sprites") || !root["sprites"].is_array())
	{
		error = "sprite sheet '" + std::string(atlasName) + "': expected {\"sprites\": [...]}";
		return std::nullopt;
	}
	SpriteAtlas atlas;
	atlas.name = std::string(atlasName);
	for (const Json& entry : root["sprites"])
	{
		Sprite sprite;
		std::string reason;
		if (!ReadSprite(entry, textureName, sprite, reason))
		{
			error = "sprite sheet '" + atlas.name + "': " + reason;
			return std::nullopt;
		}
		// Copied because the sprite is moved from in the next statement, while its name is still
		// needed as the key and in the message.
		const std::string spriteName = sprite.Name;
		// emplace leaves an existing entry in place and reports false, which is how a repeated
		// name is detected.
		if (!atlas.sprites.emplace(spriteName, std::make_shared<const Sprite>(std::move(sprite))).second)
		{
			error = "sprite sheet '" + atlas.name + "': sprite '" + spriteName + "' appears twice";
			return std::nullopt;
		}
	}
	return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::Find(std::string_view spriteName) const
{
	// The map's transparent comparison accepts a string_view without building a string.
	const auto found = sprites.find(spriteName);
	return found != sprites.end() ? found->second : nullptr;
}

void SpriteDatabase::AddSprite(std::shared_ptr<const Sprite> sprite)
{
	// A null pointer is ignored, as there is no name to file it under.
	if (sprite)
	{
		const std::string spriteName = sprite->Name;
		loose.insert_or_assign(spriteName, std::move(sprite));
	}
}

std::shared_ptr<const Sprite> SpriteDatabase::Find(std::string_view spriteName) const
{
	// When several atlases hold the same name, the one added first wins.
	for (const SpriteAtlas& atlas : atlases)
	{
		if (auto sprite = atlas.Find(spriteName))
		{
			return sprite;
		}
	}
	const auto found = loose.find(spriteName);
	return found != loose.end() ? found->second : defaultSprite;
}

float SpriteDatabase::Aspect(std::string_view spriteName) const
{
	// An unknown name takes the aspect of the default sprite, if one is set. A rect of 64 by 32
	// gives 2.
	const std::shared_ptr<const Sprite> sprite = Find(spriteName);
	if (!sprite || sprite->PixelRect.height <= 0.0f || sprite->PixelRect.width <= 0.0f)
	{
		return 1.0f;
	}
	return sprite->PixelRect.width / sprite->PixelRect.height;
}

} // namespace platform::ui
