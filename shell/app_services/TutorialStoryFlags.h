#pragma once

#include "platform/runtime/Enum.h"

#include <cstdint>

namespace Zarnok
{

/// The gameplay tutorial's story progress, one bit per member; the member names are also the analytics step names
/// ("StepN" of "TutorialStep"). Declared here, below the tutorial, so that the analytics reporter can name steps.
enum class TutorialStoryFlags : int32_t
{
	WelcomeCompleted = 1,
	FacingLearned = 2,
	MovementLearned = 4,
	ChestDiscovered = 8,
	ChestReached = 16,
	ChestInspected = 32,
	ChestLooted = 64,
	BackstabDiscovered = 128,
	BackstabLearned = 256,
	NoiseDiscovered = 512,
	ShootingDiscovered = 1024,
	EasyTargetKilled = 2048,
	MediumTargetKilled = 4096,
	HardTargetKilled = 8192,
	ArenaEscaped = 16384,
	ExtractionDiscovered = 32768,
	BushesDiscovered = 65536,
	BushesReached = 131072,
	SwarmPassed = 262144,
	ExtractionReached = 524288,
	ExtraLootCollected = 1048576,
	ArenaDamageTaken = 2097152,
	TimerExpired = 4194304,
	ArenaCleared = 8388608,
	HealingLearned = 16777216,
	InventoryUXLearned = 33554432,
	InventoryUXDiscovered = 67108864,
	ShootingLearned = 134217728,
};
ZARNOK_DESCRIBE_FLAGS(TutorialStoryFlags, WelcomeCompleted, FacingLearned, MovementLearned, ChestDiscovered,
                      ChestReached, ChestInspected, ChestLooted, BackstabDiscovered, BackstabLearned, NoiseDiscovered,
                      ShootingDiscovered, EasyTargetKilled, MediumTargetKilled, HardTargetKilled, ArenaEscaped,
                      ExtractionDiscovered, BushesDiscovered, BushesReached, SwarmPassed, ExtractionReached,
                      ExtraLootCollected, ArenaDamageTaken, TimerExpired, ArenaCleared, HealingLearned,
                      InventoryUXLearned, InventoryUXDiscovered, ShootingLearned);

} // namespace Zarnok
