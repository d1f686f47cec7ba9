/*
 * Connects a unit's validated death to the layer's OnDied while attached. Attach also reseeds the
 * random draws and stores the visuals that PlayDeathSound reads, so it must come before them.
 */
#include "match/combat/weapons/DeathAnimationLayer.h"

#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

namespace Zarnok
{

void DeathAnimationLayer::Attach(Unit& unit)
{
	random = platform::core::Random(unit.ViewId());
	visualsDef = unit.visualsDef;
	vitality = unit.Vitality();
	if (vitality != nullptr)
	{
		// The handler is stored so that Detach removes the same one it added; without a vitality
		// component neither step happens.
		diedHandler = platform::runtime::BindMethod<&DeathAnimationLayer::Died>(this);
		vitality->OnDied_Validated += diedHandler;
	}
}

void DeathAnimationLayer::Detach(Unit& /*unit*/)
{
	if (vitality != nullptr)
	{
		vitality->OnDied_Validated -= diedHandler;
	}
	vitality = nullptr;
}

void DeathAnimationLayer::PlayDeathSound() const
{
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (audio != nullptr && visualsDef != nullptr && !visualsDef->Sound_Death.empty())
	{
		audio->Play3D(visualsDef->Sound_Death, Root().Position(), 1.0f);
	}
}

} // namespace Zarnok
