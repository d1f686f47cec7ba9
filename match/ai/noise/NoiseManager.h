#pragma once

#include "libs/utils/Event.h"
#include "match/ai/noise/NoiseTypes.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::room
{
class RoomClient;
}
namespace platform::anim
{
class ParticleSystem;
}
namespace platform::render
{
class Disc;
}
namespace Zarnok::Networking
{
class MatchEventChannel;
}
namespace ZarnokProtocol
{
struct MonsterScreamEvent;
struct NoiseTriggerEvent;
} // namespace ZarnokProtocol

namespace Zarnok
{

class ILocalUnits;
class NoiseSettingsContainer;
class NoiseTrigger;
class Unit;
class UnitsManager;
struct NoiseSettings;

/// A live HUD noise marker: where the last merged noise of its type came from and how long it has lived.
struct NoiseMarker
{
	/// Unique within the manager; kept when a noise merges into the marker.
	std::uint32_t id = 0;
	NoiseType noiseType = NoiseType::Default;
	platform::math::Vector3 position;
	float lifetime = 0.0f;
	float lifespan = 1.0f;
	/// 1.5 next to the listener down to 0.5 at the edge of the marker range.
	float scaleFactor = 1.0f;
};

/// The one entry for the noises of a raid. Every noise is raised to the hearing subscribers (AI hearing, the
/// tutorial), with or without a listener; within the marker range of the listener (the locally observed unit) it
/// may show a marker, merged with one of its type from nearly the same direction, and play its sound; the local
/// player's own noises start an expanding wave on the ground, at most WavesBudgetLimit per WavesInterval. Noise
/// traps of the map and monster screams are replayed from match events (screams only from the master client).
/// Main thread only.
class NoiseManager final : public platform::core::Component
{
public:
	/// Left and right foot.
	using Footprints = std::array<platform::anim::ParticleSystem*, 2>;

	struct Dependencies
	{
		const NoiseSettingsContainer* Settings = nullptr;
		/// The observed unit is the listener.
		const ILocalUnits* LocalUnits = nullptr;
		/// Finds the units of scream events; none: screams from events are ignored.
		const UnitsManager* Units = nullptr;
		/// Trap and scream events; none: nothing is sent or received.
		Networking::MatchEventChannel* Channel = nullptr;
		/// Tells the master client (the only sender of screams); none: screams from events are refused.
		const platform::room::RoomClient* Room = nullptr;
		/// Whether the fog hides a unit from the local player; none: nothing is hidden.
		std::function<bool(const Unit&)> HiddenInFog;
		/// The footprint particles shared by every unit, one system per foot: boots for heroes and bots, the other
		/// pair for mutants; none: no footprints.
		Footprints BootFootprints{};
		Footprints MonsterFootprints{};
	};

	static constexpr float WaveLifetimeMax = 1.0f;
	static constexpr int WavesBudgetLimit = 2;
	static constexpr float WavesInterval = 1.0f;
	/// Degrees within which two noises of a type share a marker.
	static constexpr float SourceMergeAngle = 5.0f;

	/// Subscribes to the trap and scream events. Asserts that the settings are set; throws std::out_of_range when
	/// they hold no MonsterScream entry.
	void Initialize(Dependencies dependencies);
	/// Removes the subscriptions; a second call does nothing.
	void Deinitialize();

	/// Raises OnNoise, then within the listener's marker range shows a marker and plays the sound as asked, and
	/// starts a wave while the budget allows (waves ignore the marker range). A type without settings uses the
	/// default entry (logged); without either only OnNoise is raised.
	void NewNoise(const NoiseSourceData& noise, bool displayMarker, bool displayWave, bool playSound, float volume);
	/// A shot of shooter with its weapon's sound: marker when the fog hides a shooter that is not the observed
	/// unit, wave when it is the observed unit.
	void MakeShotNoise(Unit& shooter, const std::string& shotSound);
	/// A noise of type from its settings, with marker and sound.
	void EmulateNoise(NoiseType type, platform::math::Vector3 position, ZarnokProtocol::FactionTags faction,
	                  Unit* unit);
	/// A trap's noise; a wave when unit is the local player's own.
	void TriggerNoiseTrap(const NoiseTrigger& trigger, ZarnokProtocol::FactionTags faction, Unit* unit);
	/// Tells the other clients that trigger went off for a unit of faction.
	void SendTrapEvent(const NoiseTrigger& trigger, ZarnokProtocol::FactionTags faction);
	/// The traps of the map, in placement order; a trap's index is its id in trap events.
	void SetNoiseTriggers(std::vector<NoiseTrigger*> triggers) { noiseTriggers = std::move(triggers); }
	/// A monster's scream at target (none: a scream without a unit), with screamSound.
	void MakeScream(Unit& screamer, Unit* target, const std::string& screamSound);

	/// False without a listener; else whether the listener is within the type's range of position.
	bool NoiseIsInRange(platform::math::Vector3 position, NoiseType type) const;
	/// The listener's position; none without one.
	std::optional<platform::math::Vector3> PivotPosition() const;
	/// The local player's own unit; nullptr before it exists.
	Unit* LocalUnit() const;
	const NoiseSettingsContainer& Settings() const { return *services.Settings; }
	/// The footprint systems of a unit of faction (mutants leave their own).
	const Footprints& FootprintsOf(ZarnokProtocol::FactionTags faction) const;

	const std::vector<NoiseMarker>& Markers() const { return entries; }
	/// The discs of the live waves, oldest first.
	const std::vector<platform::render::Disc*>& Waves() const { return wavesInstances; }
	int WavesBudget() const { return wavesBudgetCurrent; }

	/// Hearing subscribers.
	Event<const NoiseSourceData&> OnNoise;

protected:
	void Update() override;
	void OnDestroy() override;

private:
	struct Wave
	{
		platform::render::Disc* disc = nullptr;
		float lifetime = 0.0f;
		float targetRadius = 0.0f;
		platform::math::Color targetColor;
	};

	void MakeNoiseMarker(const NoiseSourceData& noise, const NoiseSettings& settings, float distance);
	void MakeWave(const NoiseSourceData& noise, const NoiseSettings& settings);
	void DrawWave(const Wave& wave) const;
	void ReturnWave(Wave& wave);
	void OnNoiseTriggerEvent(const ZarnokProtocol::NoiseTriggerEvent& event);
	void OnMonsterScreamEvent(const ZarnokProtocol::MonsterScreamEvent& event);

	Dependencies services;
	bool initialized = false;
	std::vector<NoiseTrigger*> noiseTriggers;
	std::vector<NoiseMarker> entries;
	std::uint32_t lastMarkerId = 0;
	std::vector<Wave> waves;
	std::vector<platform::render::Disc*> wavesInstances;
	std::vector<platform::render::Disc*> wavesPool;
	int wavesBudgetCurrent = WavesBudgetLimit;
	std::vector<float> wavesBudgetPromises;
	/// Game seconds counted by this manager's updates.
	float clock = 0.0f;
	Event<const ZarnokProtocol::NoiseTriggerEvent&>::Handler trapHandler;
	Event<const ZarnokProtocol::MonsterScreamEvent&>::Handler screamHandler;
};

} // namespace Zarnok
