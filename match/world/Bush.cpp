/*
 * Handles units crossing a bush's trigger: each notice first prunes dead handles, then tells the
 * unit, updates unitsInside and sets the observed model's alpha. Destruction releases the units
 * still listed.
 */
#include "match/world/Bush.h"

#include "libs/utils/LayerInfo.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace Zarnok
{

namespace
{

Unit* UnitOf(platform::physics::Collider& collider)
{
	const platform::core::SceneObject& object = collider.Object();
	return object.Layer() == LayerInfo::Units().index ? object.GetComponentInParent<Unit>() : nullptr;
}

void SetModelAlpha(const Unit& unit, float alpha)
{
	if (unit.Visuals == nullptr)
	{
		return;
	}
	if (auto* mesh = unit.Visuals->GetComponent<UnitMeshController>())
	{
		mesh->SetAlpha(alpha);
	}
}

} // namespace

void Bush::OnTriggerEnter(platform::physics::Collider& other)
{
	Unit* unit = UnitOf(other);
	if (unit == nullptr)
	{
		return;
	}
	std::erase_if(unitsInside, [](const platform::core::Handle<Unit>& inside) { return !inside.IsAlive(); });
	unit->SetInBush(true, *this);
	unitsInside.emplace_back(unit);
	if (unit->IsLocalObserved())
	{
		SetModelAlpha(*unit, ObservedUnitAlpha);
	}
}

void Bush::OnTriggerExit(platform::physics::Collider& other)
{
	Unit* unit = UnitOf(other);
	if (unit == nullptr)
	{
		return;
	}
	std::erase_if(unitsInside, [](const platform::core::Handle<Unit>& inside) { return !inside.IsAlive(); });
	unit->SetInBush(false, *this);
	// Removes one entry only, so a unit that was listed twice stays listed until its second exit.
	const auto listed = std::ranges::find(unitsInside, platform::core::Handle<Unit>(unit));
	if (listed != unitsInside.end())
	{
		unitsInside.erase(listed);
	}
	if (unit->IsLocalObserved())
	{
		SetModelAlpha(*unit, 1.0f);
	}
}

void Bush::OnDestroy()
{
	for (const platform::core::Handle<Unit>& inside : unitsInside)
	{
		Unit* unit = inside.Get();
		// A unit may have entered another bush since, in which case currentBush points there and
		// its state must be left alone. Without this release, the unit would keep a pointer to a
		// destroyed bush.
		if (unit != nullptr && unit->currentBush == this)
		{
			unit->currentBush = nullptr;
			unit->isInBush = false;
		}
	}
}

} // namespace Zarnok
