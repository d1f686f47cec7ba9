#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color.h"

#include <memory>

namespace platform::core
{
class SceneObject;
}

namespace platform::render
{
class Material;
}

namespace Zarnok
{
class Definitions;
struct RangeWeaponDef;
struct UnitDef;
} // namespace Zarnok

namespace Zarnok::UI
{

class UI3DImage;
struct PreviewSettings;

/// The model one bestiary preview shows: a copy of the monster's model ("Visuals/Units/" + its first visuals id)
/// holding its default firearm, drawn as a flat silhouette while the monster is unexplored. The copy is this
/// object's: it is destroyed when replaced, cleared or when this object goes. Main thread only.
class MonsterPreview
{
public:
	MonsterPreview() = default;
	~MonsterPreview() { Clear(); }
	MonsterPreview(const MonsterPreview&) = delete;
	MonsterPreview& operator=(const MonsterPreview&) = delete;

	/// Frames image by settings and shows a new copy of the monster's model in it (the previous copy is destroyed);
	/// unexplored: every renderer on the OutlinedObject layer with fill as its only material, and the outline on.
	/// Without a model (logged) the preview shows its background only.
	void Show(UI3DImage& image, const Zarnok::UnitDef& unit, const Zarnok::Definitions& definitions,
	          const PreviewSettings& settings, bool explored, const std::shared_ptr<platform::render::Material>& fill);
	/// Destroys the model copy.
	void Clear();
	platform::core::SceneObject* Model() const { return model.Get(); }

	/// The firearm of the first default-weapon row of the unit with one; nullptr when none (or an unknown id).
	static const Zarnok::RangeWeaponDef* DefaultRangeWeapon(const Zarnok::Definitions& definitions,
	                                                        const std::string& unitId);
	/// An unlit material of colour, the fill of unexplored monsters.
	static std::shared_ptr<platform::render::Material> SilhouetteMaterial(platform::math::Color colour);

private:
	platform::core::Handle<platform::core::SceneObject> model;
};

} // namespace Zarnok::UI
