/*
 * Picks one of three looks when the model starts, from who controls the unit above it, then tints
 * the body renderers and switches the markers to match. Other unit types, and models without a
 * unit, are left as they are.
 */
#include "match/world/UnitTeamColors.h"

#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Zarnok
{

void UnitTeamColors::Start()
{
	const Unit* unit = Object().GetComponentInParent<Unit>();
	if (unit == nullptr)
	{
		return;
	}
	// Tested before the unit type, so a locally controlled UserPlayer gets localHero and not
	// otherHero.
	if (unit->IsLocalControlled())
	{
		Apply(localHero);
	}
	else if (unit->UnitType() == Unit::UnitAssignmentType::UserPlayer)
	{
		Apply(otherHero);
	}
	else if (unit->UnitType() == Unit::UnitAssignmentType::BotPlayer)
	{
		Apply(bot);
	}
}

void UnitTeamColors::Apply(const UnitTeamLook& look)
{
	// The mesh controller keeps each renderer's material and a transparent copy: it takes the tinted ones anew.
	UnitMeshController* mesh = GetComponent<UnitMeshController>();
	for (const auto& handle : bodyRenderers)
	{
		platform::render::Renderer* renderer = handle.Get();
		if (renderer == nullptr)
		{
			continue;
		}
		if (mesh != nullptr)
		{
			mesh->UnregisterRenderer(*renderer, false);
		}
		if (const auto material = renderer->GetMaterial())
		{
			material->SetColor("_Color", look.color);
		}
		if (mesh != nullptr)
		{
			mesh->RegisterRenderer(*renderer);
		}
	}
	for (const UnitTeamLook* other : {&localHero, &otherHero, &bot})
	{
		if (platform::core::SceneObject* marker = other->marker.Get())
		{
			// Compares addresses, so look must be one of the three members itself; a copy would
			// hide every marker.
			marker->SetActive(other == &look);
		}
	}
}

} // namespace Zarnok
