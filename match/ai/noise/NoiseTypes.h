#pragma once

#include "match/net/protocol/ProtocolEnums.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Zarnok
{

class Unit;

/// Kinds of noise; a noise has exactly one bit, listeners filter with masks.
enum class NoiseType : std::uint32_t
{
	Nothing = 0,
	Default = 1,
	Shot = 2,
	Explosion = 4,
	Glass = 8,
	Can = 16,
	Plastic = 32,
	MonsterScream = 64,
	Steps = 128,
	TutorialBarricade = 256,
	TutorialShot = 512,
	Everything = 2147483647,
};

/// True when type shares a bit with mask.
constexpr bool SharesBit(NoiseType type, NoiseType mask)
{
	return (static_cast<std::uint32_t>(type) & static_cast<std::uint32_t>(mask)) != 0;
}

/// Index of the highest set bit; -1 for 0.
constexpr int HighestBitIndex(std::uint32_t value)
{
	int index = -1;
	for (; value != 0; value >>= 1)
	{
		++index;
	}
	return index;
}

/// One noise, handed by value to every listener.
struct NoiseSourceData
{
	NoiseType type = NoiseType::Default;
	platform::math::Vector3 position;
	ZarnokProtocol::FactionTags sourceFaction = ZarnokProtocol::FactionTags::NONE;
	/// The unit the noise belongs to; none for traps replayed from events and unit-less emulated noises. Valid
	/// during the raise only.
	Unit* unit = nullptr;
	/// How far it can be heard.
	float range = 0.0f;
	/// Sound group played instead of the type's.
	std::optional<std::string> settingsSoundOverride;
	/// Importance for hearing: 10 for most noises, 1 for footsteps.
	int hearingWeight = 10;
};

} // namespace Zarnok
