#pragma once

#include "match/ai/behaviour/AiMemory.h"
#include "match/ai/behaviour/UnitHearing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zarnok
{

class Definitions;
class UnitAiBehaviour;

/// What a tree's unit perceives and remembers, from the "behaviour" object of its tree document (beside "root"):
///
///     "behaviour": {"vision": {"Distance": 12, "Angle": 120, "RememberTime": 5},
///                   "hearing": {"HearingDistance": 30, "MinHearingDistance": 0, "RememberTime": 6},
///                   "findTarget": {"RememberTime": 5}, "melee": {"MeleeStartDelay": 0.2},
///                   "noiseTypes": 214, "hostileFactions": 2, "damageRememberTime": 5,
///                   "damagerPrioritiesId": "Mob", "targetPrioritiesId": "Mob", "noisePrioritiesId": "Mob"}
///
/// Every member may be left out (the code's default stays); distances and times are metres and seconds, not
/// negative; noiseTypes is a NoiseType mask, hostileFactions a FactionTags mask; an id left out or empty leaves
/// its priority table empty (every unit or noise counts 0).
struct UnitAiSettings
{
	VisionParameters vision;
	HearingParameters hearing;
	FindTargetParameters findTarget;
	MeleeParameters melee;
	NoiseType noiseTypes = NoiseType::Everything;
	ZarnokProtocol::FactionTags hostileFactions = ZarnokProtocol::FactionTags::Stalkers;
	float damageRememberTime = 5.0f;
	std::string damagerPrioritiesId;
	std::string targetPrioritiesId;
	std::string noisePrioritiesId;

	/// The settings of a tree document; none with a logged error naming origin and the member when the document
	/// is not JSON or a member is of the wrong kind or out of range. A document without "behaviour" gives the
	/// defaults.
	static std::optional<UnitAiSettings> Parse(std::string_view json, std::string_view origin);
	/// Parse of the tree document at resourcePath (under data/); none (logged) when it cannot be read.
	static std::optional<UnitAiSettings> Load(std::string_view resourcePath);

	/// Sets tree's perception and memory (and hearing's, when given) with the priority tables of defs. Throws
	/// std::runtime_error "Missing def of type 'AITargetPriorityDef' matching id '<id>'!" (damager first, then
	/// target) or the noise table's message when an id matches no row; nothing is changed then.
	void ApplyTo(UnitAiBehaviour& tree, UnitHearing* hearing, const Definitions& defs) const;
};

} // namespace Zarnok
