#pragma once

#include "platform/ui/SpriteDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zarnok::UI
{

/// Sprites by the names screens and design data use: sprite atlases first (in the order added), then loose
/// sprites by exact name, then by lower-case name, else the default sprite with the warning "Can't find sprite
/// with name: <name>". Main thread.
class SpritesDatabase
{
public:
	/// The name a resource path gives an atlas sheet: "Sprites/<name>" (a JSON sheet beside its PNG).
	static constexpr const char* Folder = "Sprites";

	/// Reads every sheet under Sprites/ (sorted by path) as an atlas whose texture is the PNG of the same path.
	/// Broken sheets are left out (logged). Returns the texture paths of the atlases read.
	std::vector<std::string> LoadAtlases();
	void AddAtlas(platform::ui::SpriteAtlas atlas) { sprites.AddAtlas(std::move(atlas)); }
	/// A loose sprite: stored under its name and also under its lower-case name (a later sprite of a key wins).
	void AddSprite(const std::shared_ptr<const platform::ui::Sprite>& sprite);
	void SetDefaultSprite(std::shared_ptr<const platform::ui::Sprite> sprite) { defaultSprite = std::move(sprite); }

	/// Never null while a default sprite is set.
	std::shared_ptr<const platform::ui::Sprite> GetSprite(std::string_view name) const;
	/// True when name resolves without falling back to the default.
	bool Contains(std::string_view name) const;
	/// The lookup by exact names that the UI renderer and inline text sprites use.
	const platform::ui::SpriteDatabase& Lookup() const { return sprites; }

private:
	std::shared_ptr<const platform::ui::Sprite> FindNoDefault(std::string_view name) const;

	platform::ui::SpriteDatabase sprites;
	std::shared_ptr<const platform::ui::Sprite> defaultSprite;
};

} // namespace Zarnok::UI
