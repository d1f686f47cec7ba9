/*
 * Fills one platform sprite database from atlas sheets and loose sprites and answers name lookups
 * over it. A lookup tries the name as given and then its lower-case form; only GetSprite goes on
 * to the default sprite. Loose sprites are stored in both forms so that the second try can find
 * them.
 */
#include "ui/framework/SpritesDatabase.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/TextAsset.h"

#include <algorithm>
#include <cctype>

namespace Zarnok::UI
{
namespace
{

std::string Lower(std::string_view text)
{
	std::string lower(text);
	// The lambda takes unsigned char because std::tolower is undefined for negative values other
	// than EOF, which a plain char can hold.
	std::transform(lower.begin(), lower.end(), lower.begin(),
	               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return lower;
}

} // namespace

std::vector<std::string> SpritesDatabase::LoadAtlases()
{
	std::vector<std::string> textures;
	for (const auto& sheet : platform::core::Resources::LoadAll<platform::core::TextAsset>(Folder))
	{
		const std::string& path = sheet->Path();
		// "Sprites/hud" gives "hud"; without a slash, npos + 1 wraps to 0 and the whole path
		// becomes the name.
		const std::string name = path.substr(path.find_last_of('/') + 1);
		std::string error;
		std::optional<platform::ui::SpriteAtlas> atlas =
			platform::ui::SpriteAtlas::FromSheet(name, sheet->Text(), path, error);
		if (!atlas)
		{
			platform::core::Log::Error("SpritesDatabase: sheet " + path + " is broken: " + error);
			continue;
		}
		sprites.AddAtlas(std::move(*atlas));
		textures.push_back(path);
	}
	return textures;
}

void SpritesDatabase::AddSprite(const std::shared_ptr<const platform::ui::Sprite>& sprite)
{
	if (!sprite)
	{
		return;
	}
	sprites.AddSprite(sprite);
	if (const std::string lower = Lower(sprite->Name); lower != sprite->Name)
	{
		// The shared sprite is const, so a renamed copy is stored: "Icon_A" ends up under "Icon_A"
		// and "icon_a".
		auto renamed = std::make_shared<platform::ui::Sprite>(*sprite);
		renamed->Name = lower;
		sprites.AddSprite(std::move(renamed));
	}
}

std::shared_ptr<const platform::ui::Sprite> SpritesDatabase::FindNoDefault(std::string_view name) const
{
	if (auto found = sprites.Find(name))
	{
		return found;
	}
	return sprites.Find(Lower(name));
}

bool SpritesDatabase::Contains(std::string_view name) const
{
	return FindNoDefault(name) != nullptr;
}

std::shared_ptr<const platform::ui::Sprite> SpritesDatabase::GetSprite(std::string_view name) const
{
	if (auto found = FindNoDefault(name))
	{
		return found;
	}
	platform::core::Log::Warning("Can't find sprite with name: " + std::string(name));
	return defaultSprite;
}

} // namespace Zarnok::UI
