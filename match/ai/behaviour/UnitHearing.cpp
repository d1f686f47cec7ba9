/*
 * Keeps a unit's memory of noises. Setup subscribes to the noise manager, OnNoise filters each
 * noise by type, source and distance before storing it, and Update drops old entries every frame.
 * Both use the time since level load, so ages compare correctly.
 */
#include "match/ai/behaviour/UnitHearing.h"

#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/world/Unit.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>
#include <stdexcept>

namespace Zarnok
{

using ZarnokProtocol::FactionTags;

std::vector<int> UnitHearing::NoisePrioritiesOf(const Definitions& defs, const std::string& id)
{
	for (const AINoisePriorityDef& table : defs.AINoisePriorityDefs)
	{
		if (table.Id == id)
		{
			return {table.Priorities.begin(), table.Priorities.end()};
		}
	}
	throw std::runtime_error("Missing def of type 'AINoisePriorityDef' matching id '" + id + "'!");
}

void UnitHearing::Setup(UnitAiBehaviour& tree, NoiseManager& manager)
{
	// A repeated Setup would otherwise leave the old handler registered and this unit would hear
	// noises twice.
	Unsubscribe();
	behaviour = tree;
	noiseManager = manager;
	noiseHandler = manager.OnNoise.AddCallable(
		[this](const NoiseSourceData& noise) { OnNoise(noise, platform::core::Time::TimeSinceLevelLoad()); });
}

void UnitHearing::OnNoise(const NoiseSourceData& noise, float now)
{
	const UnitAiBehaviour* tree = behaviour.Get();
	const Unit* self = tree != nullptr ? tree->OwnerUnit() : nullptr;
	if (self == nullptr || !CanHearNoiseType(noise.type))
	{
		return;
	}
	// A bot does not hear itself.
	if (self->factionTag == FactionTags::Stalkers && noise.unit == self)
	{
		return;
	}
	if (!tree->IsHostileTo(noise.sourceFaction) && noise.type != NoiseType::MonsterScream)
	{
		return;
	}
	const float reach = std::min(noise.range, hearingSettings.HearingDistance);
	const platform::math::Vector3 ear = self->GetTransform().Position();
	// The minimum is tested against reach, not the distance: with a minimum of 5, a noise of range
	// 3 is dropped even beside the unit. With range 50 and HearingDistance 30, it is heard up to
	// 30 m inclusive.
	if (reach < hearingSettings.MinHearingDistance || platform::math::Vector3::Distance(ear, noise.position) > reach)
	{
		return;
	}
	// Mutants answer a scream by going for its prey.
	const bool chasePrey = self->factionTag == FactionTags::Mutants && noise.type == NoiseType::MonsterScream &&
	                       noise.unit != nullptr;
	const platform::math::Vector3 where = chasePrey ? noise.unit->GetTransform().Position() : noise.position;
	const int bit = HighestBitIndex(static_cast<std::uint32_t>(noise.type));
	// The sign is tested before the cast, since a negative index would become a huge one.
	const int priority =
		bit >= 0 && static_cast<std::size_t>(bit) < noisePriorities.size() ? noisePriorities[static_cast<std::size_t>(bit)] : 0;
	InsertByPriority(hearingData, AIHearingData{where, now, noise.type, priority, noise.hearingWeight});
}

void UnitHearing::UpdateHearingData(float now)
{
	// An entry exactly RememberTime old stays: at 5 s, a noise heard at 10 is kept at 15 and
	// dropped after.
	std::erase_if(hearingData,
	              [&](const AIHearingData& heard) { return now - heard.Timestamp > hearingSettings.RememberTime; });
}

int UnitHearing::HeardWeight(NoiseType mask) const
{
	int sum = 0;
	for (const AIHearingData& heard : hearingData)
	{
		if (SharesBit(heard.noiseType, mask))
		{
			sum += heard.weight;
		}
	}
	return sum;
}

void UnitHearing::Update()
{
	UpdateHearingData(platform::core::Time::TimeSinceLevelLoad());
}

void UnitHearing::Unsubscribe()
{
	// The handler captures this, so it must be removed before the component goes. Clearing both
	// members makes a second call harmless.
	if (NoiseManager* manager = noiseManager.Get())
	{
		manager->OnNoise.Remove(noiseHandler);
	}
	noiseManager = nullptr;
	noiseHandler = {};
}

void UnitHearing::OnDestroy()
{
	Unsubscribe();
}

} // namespace Zarnok
