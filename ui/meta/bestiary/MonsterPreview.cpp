/*
 * Puts a copy of a monster's model into a 3D image, either in its own look or as a flat outlined
 * silhouette. Show removes the previous copy, loads and arms a new one, hands it to the image and,
 * for an unexplored monster, overrides its layer and materials. One copy exists at a time, held in
 * model and destroyed by Clear.
 */
#include "ui/meta/bestiary/MonsterPreview.h"

#include "libs/utils/LayerInfo.h"
#include "libs/utils/ResourcePath.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MaterialAsset.h"
#include "platform/render/Renderer.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "ui/framework/widgets/UI3DImage.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Zarnok::UI
{
namespace
{

/// Visuals ids come from definitions the backend may push: one path segment of letters, digits, '_' and '-'.
bool IsPlainName(const std::string& name)
{
	// "wolf_01" passes; "../wolf" fails on the dots and the slash, and an empty name fails too.
	// The cast is needed because isalnum is undefined for negative char values.
	return !name.empty() &&
	       std::ranges::all_of(name, [](char c)
	                           { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// Returns nullptr after logging when the name is refused or nothing loads. Otherwise the caller
// owns the copy and has to destroy it.
platform::core::SceneObject* CreateModel(const Zarnok::UnitDef& unit, const Zarnok::Definitions& definitions)
{
	const std::vector<std::string> visuals = unit.VisualsIds();
	// Only the first visuals id is used for the preview.
	const std::string& name = visuals.front();
	if (!IsPlainName(name))
	{
		platform::core::Log::Error("MonsterPreview: visuals \"" + name + "\" of " + unit.Id + " is not a plain name");
		return nullptr;
	}
	const std::string path = Project::ResourcePath::Unit::GetVisualsPath(name);
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(path);
	if (source == nullptr)
	{
		platform::core::Log::Error("MonsterPreview: no model of " + unit.Id + " at \"" + path + "\"");
		return nullptr;
	}
	platform::core::SceneObject& copy = platform::core::Instantiate(*source, nullptr, false);
	// A unit without a default ranged weapon, or a model without UnitVisuals, is shown as it was
	// loaded.
	if (const Zarnok::RangeWeaponDef* weapon = MonsterPreview::DefaultRangeWeapon(definitions, unit.Id))
	{
		if (auto* unitVisuals = copy.GetComponent<Zarnok::UnitVisuals>())
		{
			unitVisuals->SetWeaponView(*weapon);
		}
	}
	return &copy;
}

} // namespace

void MonsterPreview::Show(UI3DImage& image, const Zarnok::UnitDef& unit, const Zarnok::Definitions& definitions,
                          const PreviewSettings& settings, bool explored,
                          const std::shared_ptr<platform::render::Material>& fill)
{
	// Comes first, so a model that fails to load leaves the view empty and not showing the
	// previous monster.
	Clear();
	image.SetPreviewSettings(settings);
	image.SetDrawOutline(!explored);
	platform::core::SceneObject* copy = CreateModel(unit, definitions);
	if (copy == nullptr)
	{
		return;
	}
	model = copy;
	image.SetRenderObject(*copy, true);
	if (explored)
	{
		return;
	}
	const int layer = Zarnok::LayerInfo::OutlinedObject().index;
	for (platform::render::Renderer* renderer : platform::render::Renderer::CollectInChildren(*copy))
	{
		// Set after SetRenderObject, so this layer is the one the silhouette ends up with.
		renderer->Object().SetLayer(layer);
		// Replaces the renderer's whole material list with the one shared fill; an explored model
		// returned above and keeps its own.
		renderer->SetSharedMaterials({fill});
	}
}

// Can be called repeatedly or with no model. The copy is switched off before Destroy, so it is
// gone from view whenever the destruction itself takes place.
void MonsterPreview::Clear()
{
	if (platform::core::SceneObject* object = model.Get())
	{
		object->SetActive(false);
		platform::core::EngineObject::Destroy(*object);
	}
	model = nullptr;
}

// Takes the first row of the unit that names a ranged weapon: if its first row has none and its
// second names one, the second is used. Returns nullptr without such a row or if the weapon id is
// unknown.
const Zarnok::RangeWeaponDef* MonsterPreview::DefaultRangeWeapon(const Zarnok::Definitions& definitions,
                                                                 const std::string& unitId)
{
	const auto row =
		std::ranges::find_if(definitions.UnitWeaponDefaultDefs, [&unitId](const Zarnok::UnitWeaponDefaultDef& entry)
	                         { return entry.UnitId == unitId && !entry.RangedWeaponId.empty(); });
	if (row == definitions.UnitWeaponDefaultDefs.end())
	{
		return nullptr;
	}
	const Zarnok::RangeWeaponDef* const* weapon = definitions.RangeWeaponDefDict.Find(row->RangedWeaponId);
	return weapon != nullptr ? *weapon : nullptr;
}

// Failure is logged and returned as nullptr, so callers have to expect a null material.
std::shared_ptr<platform::render::Material> MonsterPreview::SilhouetteMaterial(platform::math::Color colour)
{
	std::string error;
	std::shared_ptr<platform::render::Material> material =
		platform::render::MaterialAsset::Make("Zarnok/Unlit", colour, -1, error);
	if (material == nullptr)
	{
		platform::core::Log::Error("MonsterPreview: " + error);
	}
	return material;
}

} // namespace Zarnok::UI
