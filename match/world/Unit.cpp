/*
 * Ties together the parts of one raid actor. Awake caches the sibling components, Initialize hands
 * the movement controller its agent, Start subscribes to the validated death, and the death
 * handler switches the parts off. Initialize therefore needs Awake to have run, or the movement
 * controller is not yet known. The bush flags kept here drive both the fog of war and whether the
 * unit can be focused.
 */
#include "match/world/Unit.h"

#include "match/combat/MonoStatsController.h"
#include "match/world/Bush.h"
#include "match/world/ILocalUnits.h"
#include "match/world/IMovementAgent.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>

namespace Zarnok
{

namespace
{

int32_t AiTargetTypeIndex(const Definitions& definitions, const std::string& type)
{
	const auto& types = definitions.AITargetTypeDefs;
	// The first row with the type wins and its position is the id, so a match in the third row
	// gives 2.
	const auto found = std::ranges::find_if(types, [&type](const AITargetTypeDef& row) { return row.Type == type; });
	return found == types.end() ? -1 : static_cast<int32_t>(found - types.begin());
}

} // namespace

void Unit::Initialize(const Definitions& definitions, const ILocalUnits* local, std::unique_ptr<IMovementAgent> agent)
{
	localUnits = local;
	aiTargetTypeId = AiTargetTypeIndex(definitions, def->AiTargetType);
	if (movementController != nullptr)
	{
		// The agent changes owner here. Without a movement controller it is destroyed when
		// Initialize returns.
		movementController->Initialize(*this, std::move(agent));
	}
}

void Unit::SetUnitType(UnitAssignmentType type, const Definitions& definitions)
{
	unitType = type;
	if (type == UnitAssignmentType::BotPlayer)
	{
		// Initialize writes aiTargetTypeId as well, so for a bot this call has to come after it,
		// or the definition's type would replace "bot".
		aiTargetTypeId = AiTargetTypeIndex(definitions, "bot");
	}
}

Kuv::Stats::StatsController* Unit::Stats() const
{
	// The lookup covers calls made while the cached pointer is still null, such as before Awake.
	MonoStatsController* holder =
		monoStatsController != nullptr ? monoStatsController : GetComponent<MonoStatsController>();
	return holder != nullptr ? holder->Stats() : nullptr;
}

bool Unit::IsLocalControlled() const
{
	return localUnits != nullptr && localUnits->LocalControlledUnit() == this;
}

bool Unit::IsLocalObserved() const
{
	return localUnits != nullptr && localUnits->LocalObservedUnit() == this;
}

void Unit::SetInBush(bool inBush, Bush& bush)
{
	isInBush = inBush;
	currentBush = inBush ? &bush : nullptr;
	if (IsLocalObserved())
	{
		for (const platform::core::Handle<Unit>& inside : bush.unitsInside)
		{
			Unit* unit = inside.Get();
			if (unit == nullptr)
			{
				continue;
			}
			unit->localPlayerInTheSameBush = inBush;
			// The observed unit is still listed when it leaves the bush. Without the exclusion,
			// the call below would mark it as hidden along with the units it leaves behind.
			if (IUnitFogOfWar* fog = unit != this ? unit->fogOfWarHideable.Get() : nullptr)
			{
				fog->OnHiddenStateChanges(!inBush);
			}
		}
		// The rest handles units other than the observed one, whose own hideable is left alone
		// here.
		return;
	}
	localPlayerInTheSameBush =
		inBush && std::ranges::any_of(bush.unitsInside, [](const platform::core::Handle<Unit>& inside)
	                                  { return inside && inside->IsLocalObserved(); });
	if (IUnitFogOfWar* fog = fogOfWarHideable.Get())
	{
		// Entering a bush without the observed unit gives hidden true, and entering one with it
		// gives hidden false; both switch the hideable off. Leaving gives hidden false and
		// switches it on again.
		fog->OnHiddenStateChanges(isInBush && !localPlayerInTheSameBush);
		fog->SetHideableEnabled(!isInBush);
	}
}

void Unit::Awake()
{
	movementController = GetComponent<UnitMovementController>();
	vitalityComponent = GetComponent<VitalityComponent>();
	hitbox = GetComponent<platform::physics::Collider>();
	monoStatsController = GetComponent<MonoStatsController>();
}

void Unit::Start()
{
	NetworkEntity::Start();
	if (vitalityComponent != nullptr)
	{
		// The handler is kept because the callback captures this: OnDestroy must remove it, or a
		// later death event would call into a destroyed unit.
		deathHandler =
			vitalityComponent->OnDied_Validated.AddCallable([this](const DamageInfoValidated& info) { OnDied(info); });
	}
}

void Unit::OnDestroy()
{
	NetworkEntity::OnDestroy();
	// The handler is empty when the unit is destroyed before Start subscribed, and then there is
	// nothing to remove.
	if (vitalityComponent != nullptr && deathHandler)
	{
		vitalityComponent->OnDied_Validated.Remove(deathHandler);
	}
}

void Unit::OnDied(const DamageInfoValidated& /*info*/)
{
	if (movementController != nullptr)
	{
		movementController->SetEnabled(false);
	}
	if (syncController != nullptr)
	{
		syncController->SetEnabled(false);
	}
	if (hitbox != nullptr)
	{
		hitbox->SetEnabled(false);
	}
	if (IUnitFogOfWar* fog = fogOfWarHideable.Get())
	{
		fog->SwitchOffOnceSeen();
	}
}

platform::math::Vector3 Unit::FocusPosition() const
{
	return GetTransform().Position();
}

float Unit::CircleWidgetRadius() const
{
	return def != nullptr ? def->SelectionCircleRadius : 0.0f;
}

} // namespace Zarnok
