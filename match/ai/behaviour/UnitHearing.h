#pragma once

#include "libs/utils/Event.h"
#include "match/ai/noise/NoiseTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace Zarnok
{

class Definitions;
class NoiseManager;
class UnitAiBehaviour;

/// How far and how long a unit hears, in metres and seconds.
struct HearingParameters
{
	float HearingDistance = 30.0f;
	float MinHearingDistance = 0.0f;
	float RememberTime = 5.0f;
};

/// A noise a unit heard: where, when, what, and how much it counts.
struct AIHearingData
{
	platform::math::Vector3 WorldPos;
	float Timestamp = 0.0f;
	NoiseType noiseType = NoiseType::Nothing;
	int priority = 0;
	int weight = 0;
};

/// The hearing of one bot or mob beside its tree: the hostile noises within reach are remembered where they were
/// made (a mutant answering a scream remembers where the scream's prey stands), highest priority first, and
/// forgotten after RememberTime. Noises without a unit (traps replayed from other clients) are heard too. Main
/// thread only.
class UnitHearing final : public platform::core::Component
{
public:
	HearingParameters hearingSettings;
	/// The noise types this unit can hear.
	NoiseType noiseTypes = NoiseType::Everything;
	/// By the bit index of the noise type; a type beyond it counts as priority 0.
	std::vector<int> noisePriorities;
	/// Highest priority first, then in order of hearing.
	std::vector<AIHearingData> hearingData;

	/// The priorities of the noise priority table id. Throws std::runtime_error ("Missing def of type
	/// 'AINoisePriorityDef' matching id '<id>'!") when no row has that id.
	static std::vector<int> NoisePrioritiesOf(const Definitions& defs, const std::string& id);

	/// Listens to manager's noises for tree's unit; both must outlive the component (or its destruction).
	void Setup(UnitAiBehaviour& tree, NoiseManager& manager);
	/// Remembers noise at time now when this unit can hear it.
	void OnNoise(const NoiseSourceData& noise, float now);
	/// Forgets what is older than RememberTime.
	void UpdateHearingData(float now);
	bool CanHearNoiseType(NoiseType type) const { return SharesBit(type, noiseTypes); }
	/// The summed weight of the remembered noises whose type shares a bit with mask.
	int HeardWeight(NoiseType mask) const;

protected:
	void Update() override;
	void OnDestroy() override;

private:
	void Unsubscribe();

	platform::core::Handle<UnitAiBehaviour> behaviour;
	platform::core::Handle<NoiseManager> noiseManager;
	Event<const NoiseSourceData&>::Handler noiseHandler;
};

} // namespace Zarnok
