#pragma once

#include "platform/ui/Sprite.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui
{

/// Sprites of one texture, by name, read from a JSON sheet.
class SpriteAtlas
{
public:
	/// Parses a sheet {"sprites": [{"name", "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit", "border":
	/// [left, bottom, right, top]}]} (pivot, pixelsPerUnit and border optional) for texture textureName. nullopt with
	/// the reason in error for bad JSON, a missing or empty or repeated name, a rect of negative size or
	/// non-numeric values, pixels per unit of 0 or less.
	static std::optional<SpriteAtlas> FromSheet(std::string_view name, std::string_view json,
	                                            std::string_view textureName, std::string& error);

	const std::string& Name() const { return name; }
	/// The sprite called spriteName, nullptr when the atlas has none.
	std::shared_ptr<const Sprite> Find(std::string_view spriteName) const;
	int Count() const { return static_cast<int>(sprites.size()); }

private:
	std::string name;
	std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
};

/// Sprites by name: atlases in the order added, then loose sprites, then the default sprite.
class SpriteDatabase
{
public:
	void AddAtlas(SpriteAtlas atlas) { atlases.push_back(std::move(atlas)); }
	/// A sprite outside any atlas; a second one of the same name replaces the first.
	void AddSprite(std::shared_ptr<const Sprite> sprite);
	void SetDefaultSprite(std::shared_ptr<const Sprite> sprite) { defaultSprite = std::move(sprite); }
	/// The first match in lookup order; the default sprite (maybe null) when nothing matches.
	std::shared_ptr<const Sprite> Find(std::string_view spriteName) const;
	/// Width / height of a sprite, for inline sprites of text; 1 when unknown or empty.
	float Aspect(std::string_view spriteName) const;

private:
	std::vector<SpriteAtlas> atlases;
	std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loose;
	std::shared_ptr<const Sprite> defaultSprite;
};

} // namespace platform::ui
