/*
 * Takes in the noises of a raid, raises each one for the AI and shows or plays it for the locally
 * observed unit. Shots, screams, traps and emulated noises each build a noise record and pass it
 * to NewNoise, which decides between marker, sound and wave. Trap and scream events from other
 * clients arrive over the match channel and take the same path. Update ages markers and waves and
 * refills the wave budget. Initialize has to come first, as it supplies the settings and services
 * used throughout.
 */
#include "match/ai/noise/NoiseManager.h"

#include "libs/utils/D.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/ai/noise/NoiseTrigger.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/ILocalUnits.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Disc.h"
#include "platform/room/RoomClient.h"

#include <algorithm>
#include <cmath>

namespace Zarnok
{

using platform::math::Vector3;
using ZarnokProtocol::FactionTags;

namespace
{

constexpr float WaveHeight = 0.5f;
/// Width of the wave's band in metres: the wave is an outline sweeping out to the noise's range, never a filled
/// disc (a shot's 40 m range would cover the screen).
constexpr float WaveThickness = 0.35f;

/// The wave's alpha over its life: full at the start, gone at the end.
float WaveAlpha(float lifetime)
{
	return std::clamp(1.0f - lifetime / NoiseManager::WaveLifetimeMax, 0.0f, 1.0f);
}

/// Angle in degrees between the directions from pivot to a and to b; 0 when either is (nearly) the pivot.
float AngleSeenFrom(Vector3 pivot, Vector3 a, Vector3 b)
{
	const Vector3 toA = a - pivot;
	const Vector3 toB = b - pivot;
	if (toA.Magnitude() * toB.Magnitude() < 1e-15f)
	{
		return 0.0f;
	}
	return Vector3::Angle(toA, toB);
}

} // namespace

void NoiseManager::Initialize(Dependencies dependencies)
{
	// Undoes an earlier setup first, so a second call does not leave the handlers subscribed to
	// the old channel.
	Deinitialize();
	D::Assert(dependencies.Settings != nullptr, "NoiseManager: no noise settings");
	dependencies.Settings->Get(NoiseType::MonsterScream);
	services = std::move(dependencies);
	if (services.Channel != nullptr)
	{
		// Both handlers are kept in members because Deinitialize needs the same ones to
		// unsubscribe.
		trapHandler = Event<const ZarnokProtocol::NoiseTriggerEvent&>::Handler::FromCallable(
			[this](const ZarnokProtocol::NoiseTriggerEvent& event) { OnNoiseTriggerEvent(event); });
		screamHandler = Event<const ZarnokProtocol::MonsterScreamEvent&>::Handler::FromCallable(
			[this](const ZarnokProtocol::MonsterScreamEvent& event) { OnMonsterScreamEvent(event); });
		services.Channel->Subscribe<ZarnokProtocol::NoiseTriggerEvent>(trapHandler);
		services.Channel->Subscribe<ZarnokProtocol::MonsterScreamEvent>(screamHandler);
		// Only the AI's owner screams; anyone else could send mobs after a unit of their choice.
		services.Channel->SetSenderCheck<ZarnokProtocol::MonsterScreamEvent>(
			platform::runtime::Delegate<bool(int32_t, const ZarnokProtocol::MonsterScreamEvent&)>::FromCallable(
				[this](int32_t sender, const ZarnokProtocol::MonsterScreamEvent&)
				{ return services.Room != nullptr && sender == services.Room->MasterClientActor(); }));
	}
	initialized = true;
}

void NoiseManager::Deinitialize()
{
	// Makes repeated calls harmless, such as an explicit one followed by OnDestroy.
	if (!initialized)
	{
		return;
	}
	initialized = false;
	if (services.Channel != nullptr)
	{
		services.Channel->Unsubscribe<ZarnokProtocol::NoiseTriggerEvent>(trapHandler);
		services.Channel->Unsubscribe<ZarnokProtocol::MonsterScreamEvent>(screamHandler);
		// The installed check captures this manager, so an empty one has to replace it before the
		// manager goes.
		services.Channel->SetSenderCheck<ZarnokProtocol::MonsterScreamEvent>({});
	}
	// The settings stay: the units' footsteps may still ask for their range.
	services.Channel = nullptr;
	services.Units = nullptr;
	services.Room = nullptr;
	services.BootFootprints = {};
	services.MonsterFootprints = {};
	// With the list empty, the range check turns down any trap id.
	noiseTriggers.clear();
}

void NoiseManager::OnDestroy()
{
	Deinitialize();
}

Unit* NoiseManager::LocalUnit() const
{
	// Asked afresh on each call, so a change of the observed unit takes effect with the next
	// noise.
	return services.LocalUnits != nullptr ? services.LocalUnits->LocalObservedUnit() : nullptr;
}

std::optional<Vector3> NoiseManager::PivotPosition() const
{
	const Unit* listener = LocalUnit();
	if (listener == nullptr)
	{
		return std::nullopt;
	}
	return listener->GetTransform().Position();
}

void NoiseManager::NewNoise(const NoiseSourceData& noise, bool displayMarker, bool displayWave, bool playSound,
                            float volume)
{
	// The AI hears every noise, with or without a listener.
	OnNoise.Raise(noise);
	const std::optional<Vector3> pivot = PivotPosition();
	// From here on the work is for the local listener alone; with nobody observed there is no
	// point to measure distance from.
	if (!pivot || !services.Settings || !(displayMarker || displayWave || playSound))
	{
		return;
	}
	// A type without settings falls back to the default entry rather than failing the noise.
	const NoiseSettings* found = services.Settings->Find(noise.type);
	if (found == nullptr)
	{
		return;
	}
	const NoiseSettings& settings = *found;
	const float distance = Vector3::Distance(*pivot, noise.position);
	// Marker and sound share markerRange, with the limit itself included. The wave below has no
	// distance test and depends on the budget alone.
	if (distance <= settings.markerRange && displayMarker)
	{
		MakeNoiseMarker(noise, settings, distance);
	}
	if (distance <= settings.markerRange && playSound)
	{
		// A record's own sound replaces the one in the settings; if the chosen one is empty,
		// nothing plays.
		const std::string& sound = noise.settingsSoundOverride ? *noise.settingsSoundOverride : settings.soundId;
		platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
		if (audio != nullptr && !sound.empty())
		{
			audio->Play3D(sound, noise.position, volume);
		}
	}
	if (displayWave && wavesBudgetCurrent > 0)
	{
		MakeWave(noise, settings);
	}
}

void NoiseManager::MakeNoiseMarker(const NoiseSourceData& noise, const NoiseSettings& settings, float distance)
{
	// Dereferenced without a check, so callers must have made sure that there is a listener, as
	// NewNoise does.
	const Vector3 pivot = *PivotPosition();
	for (NoiseMarker& marker : entries)
	{
		// A noise of the same type from nearly the same direction renews the existing marker
		// instead of adding one, so a burst of shots gives a single marker. It keeps its id and
		// the last value it was created with. A noise right at the listener has angle 0 and so
		// counts as the same direction.
		if (marker.noiseType == noise.type && AngleSeenFrom(pivot, marker.position, noise.position) < SourceMergeAngle)
		{
			marker.lifetime = 0.0f;
			marker.position = noise.position;
			return;
		}
	}
	// Despite its name this grows with distance: 0 at the listener, 1 at the edge of the range. At
	// 10 m of a 40 m range it is 0.25, which makes the marker's last value 0.75 + 0.5 = 1.25. That
	// value runs from 1.5 beside the listener down to 0.5 at the edge.
	const float closeness =
		settings.markerRange > 0.0f ? std::clamp(distance / settings.markerRange, 0.0f, 1.0f) : 0.0f;
	entries.push_back(NoiseMarker{++lastMarkerId, noise.type, noise.position, 0.0f, settings.markerLifespan,
	                              std::clamp(1.0f - closeness, 0.0f, 1.0f) + 0.5f});
}

void NoiseManager::MakeWave(const NoiseSourceData& noise, const NoiseSettings& settings)
{
	platform::render::Disc* disc = nullptr;
	// Pooled discs keep their type, thickness and colour mode, so those are set only on creation,
	// while position, radius and colours are set for every wave.
	if (!wavesPool.empty())
	{
		disc = wavesPool.back();
		wavesPool.pop_back();
		disc->Object().SetActive(true);
	}
	else
	{
		disc = &platform::core::SceneObject::Create("NoiseWave", &Object()).AddComponent<platform::render::Disc>();
		disc->SetType(platform::render::DiscType::Ring);
		disc->SetThickness(WaveThickness);
		disc->SetColorMode(platform::render::DiscColorMode::Radial);
	}
	platform::core::Transform& transform = disc->GetTransform();
	transform.SetPosition(noise.position + Vector3::Up() * WaveHeight);
	// A quarter turn about the x axis lays the ring flat.
	transform.SetRotation(platform::math::Quaternion::Euler(90.0f, 0.0f, 0.0f));
	Wave wave{disc, 0.0f, noise.range, settings.color};
	// Drawn at once, since a reused disc would otherwise keep its last radius and colours until
	// the next update.
	DrawWave(wave);
	waves.push_back(wave);
	wavesInstances.push_back(disc);
	// Each wave spends one unit of the budget and notes when it comes back. A wave made at clock
	// 12 returns its unit at 12 + WavesInterval, whether or not it is still on screen.
	--wavesBudgetCurrent;
	wavesBudgetPromises.push_back(clock + WavesInterval);
}

void NoiseManager::DrawWave(const Wave& wave) const
{
	// The radius grows by the noise's range per second: for a range of 40 m it is 20 m after half
	// a second.
	wave.disc->SetRadius(wave.lifetime * wave.targetRadius);
	platform::math::Color outer = wave.targetColor;
	outer.a = WaveAlpha(wave.lifetime);
	// Same colour with zero alpha, so the band fades out towards its inner edge.
	platform::math::Color inner = outer;
	inner.a = 0.0f;
	wave.disc->SetColorOuter(outer);
	wave.disc->SetColorInner(inner);
}

void NoiseManager::ReturnWave(Wave& wave)
{
	// Switched off and kept for reuse. The caller still has to erase the wave record, or two waves
	// could come to share one disc.
	wave.disc->Object().SetActive(false);
	wavesPool.push_back(wave.disc);
	std::erase(wavesInstances, wave.disc);
}

void NoiseManager::Update()
{
	const float delta = platform::core::Time::DeltaTime();
	clock += delta;
	for (auto wave = waves.begin(); wave != waves.end();)
	{
		wave->lifetime += delta;
		if (wave->lifetime > WaveLifetimeMax)
		{
			ReturnWave(*wave);
			// Erasing returns the next wave, so the loop goes on without advancing the iterator
			// itself.
			wave = waves.erase(wave);
			continue;
		}
		DrawWave(*wave);
		++wave;
	}
	// The number of promises that fell due and were erased is the number of waves given back.
	wavesBudgetCurrent +=
		static_cast<int>(std::erase_if(wavesBudgetPromises, [this](float promise) { return clock >= promise; }));
	for (NoiseMarker& marker : entries)
	{
		marker.lifetime += delta;
	}
	std::erase_if(entries, [](const NoiseMarker& marker) { return marker.lifetime >= marker.lifespan; });
}

void NoiseManager::MakeShotNoise(Unit& shooter, const std::string& shotSound)
{
	if (services.Settings == nullptr)
	{
		return;
	}
	const NoiseSettings& settings = services.Settings->Get(NoiseType::Shot);
	NoiseSourceData noise;
	noise.type = NoiseType::Shot;
	noise.position = shooter.GetTransform().Position();
	// Every shot sounds like a stalker's, whoever fires it.
	noise.sourceFaction = FactionTags::Stalkers;
	noise.unit = &shooter;
	noise.range = settings.range;
	if (!shotSound.empty())
	{
		noise.settingsSoundOverride = shotSound;
	}
	// The observed unit's own shot shows a wave, a shot by a unit hidden in fog shows a marker,
	// and one by a visible unit is only heard.
	const bool observed = &shooter == LocalUnit();
	// Without a HiddenInFog callback no shooter counts as hidden, so shots leave no markers.
	const bool hidden = services.HiddenInFog && services.HiddenInFog(shooter);
	NewNoise(noise, hidden && !observed, observed, true, 1.0f);
}

void NoiseManager::EmulateNoise(NoiseType type, Vector3 position, FactionTags faction, Unit* unit)
{
	const NoiseSettings* settings = services.Settings != nullptr ? services.Settings->Find(type) : nullptr;
	if (settings == nullptr)
	{
		return;
	}
	// Never shows a wave, even when the unit passed in is the observed one.
	NewNoise(NoiseSourceData{type, position, faction, unit, settings->range, std::nullopt, 10}, true, false, true,
	         1.0f);
}

void NoiseManager::TriggerNoiseTrap(const NoiseTrigger& trigger, FactionTags faction, Unit* unit)
{
	const NoiseSettings* settings = services.Settings != nullptr ? services.Settings->Find(trigger.noiseType) : nullptr;
	if (settings == nullptr)
	{
		return;
	}
	// The null test matters: with no unit given and nobody observed, both pointers are null and
	// would compare equal.
	const bool own = unit != nullptr && unit == LocalUnit();
	NewNoise(NoiseSourceData{trigger.noiseType, trigger.GetTransform().Position(), faction, unit, settings->range,
	                         std::nullopt, 10},
	         true, own, true, 1.0f);
}

void NoiseManager::SendTrapEvent(const NoiseTrigger& trigger, FactionTags faction)
{
	if (services.Channel != nullptr)
	{
		// Reaches the other clients only; the noise on this one comes from TriggerNoiseTrap.
		services.Channel->SendToOthers(ZarnokProtocol::NoiseTriggerEvent{trigger.id, faction});
	}
}

void NoiseManager::MakeScream(Unit& screamer, Unit* target, const std::string& screamSound)
{
	if (services.Settings == nullptr)
	{
		return;
	}
	NoiseSourceData noise;
	noise.type = NoiseType::MonsterScream;
	noise.position = screamer.GetTransform().Position();
	noise.sourceFaction = FactionTags::Mutants;
	// The record carries the unit screamed at, not the screamer, while the position stays the
	// screamer's. It may be null.
	noise.unit = target;
	noise.range = services.Settings->Get(NoiseType::MonsterScream).range;
	if (!screamSound.empty())
	{
		noise.settingsSoundOverride = screamSound;
	}
	NewNoise(noise, true, false, true, 1.0f);
}

const NoiseManager::Footprints& NoiseManager::FootprintsOf(ZarnokProtocol::FactionTags faction) const
{
	// Every faction other than Mutants gets the boot prints.
	return faction == ZarnokProtocol::FactionTags::Mutants ? services.MonsterFootprints : services.BootFootprints;
}

bool NoiseManager::NoiseIsInRange(Vector3 position, NoiseType type) const
{
	const std::optional<Vector3> pivot = PivotPosition();
	// Measures against the noise's range, not its markerRange, and is false when nobody is
	// observed or there are no settings.
	return pivot && services.Settings != nullptr &&
	       Vector3::Distance(*pivot, position) <= services.Settings->Get(type).range;
}

void NoiseManager::OnNoiseTriggerEvent(const ZarnokProtocol::NoiseTriggerEvent& event)
{
	// The id comes from another client and is used as an index, so both ends are checked. With
	// three traps, 0 to 2 pass, while -1 and 3 are logged and dropped.
	if (event.entityID < 0 || static_cast<std::size_t>(event.entityID) >= noiseTriggers.size())
	{
		platform::core::Log::Warning("NoiseManager: trap event for unknown trap " + std::to_string(event.entityID));
		return;
	}
	// No unit is passed on, so a trap set off elsewhere gives a marker and a sound but no wave
	// here.
	TriggerNoiseTrap(*noiseTriggers[static_cast<std::size_t>(event.entityID)], event.sourceFaction, nullptr);
}

void NoiseManager::OnMonsterScreamEvent(const ZarnokProtocol::MonsterScreamEvent& event)
{
	// The screamer may be unknown on this client, and without it there is no position to scream
	// from.
	Unit* screamer = services.Units != nullptr ? services.Units->TryGetUnit(event.viewId) : nullptr;
	if (screamer == nullptr)
	{
		return;
	}
	// Units cannot be null here, since the screamer was found through it. A target that is not
	// found is passed on as null, and the empty sound leaves the choice to the settings.
	MakeScream(*screamer, services.Units->TryGetUnit(event.targetViewId), {});
}

} // namespace Zarnok
