#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace ZarnokProtocol
{
struct PlayerSpawnEvent;
}

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{
class ExtractionManager;
class GameplaySceneController;
class NoiseManager;
class PlayersManager;
class Unit;
class UnitsManager;
class VitalityManager;
struct DamageInfoValidated;
} // namespace Zarnok

namespace Zarnok::UI
{

/// Puts the raid's marker entries on the scene's objects: a hero marker on every hero and bot when it spawns (the
/// local hero's own kind for the local player), an attention sign on every mob, a health bar on a mob when it is
/// hit, and a marker on each extraction zone once the local hero's zones are placed. Main thread only.
class RaidMarkersFeed final : public platform::core::Component
{
public:
	/// Where the markers are anchored above a unit, and toward the screen's top (world +z) so that the raid's tilted
	/// camera shows them over the unit's head: hero names and mob bars, and the attention signs above them.
	static constexpr float WidgetHeight = 1.0f;
	static constexpr float WidgetDepth = 1.0f;
	static constexpr float AttentionWidgetHeight = 1.7f;

	struct Dependencies
	{
		PlayersManager* Players = nullptr;
		UnitsManager* Units = nullptr;
		VitalityManager* Vitality = nullptr;
		/// None: no extraction markers.
		ExtractionManager* Extraction = nullptr;
	};

	/// An object of the active scene with the attention queue, the noise markers' feed (none without noise), the
	/// floating texts with their pool and a feed of the raid's managers, for the markers overlay.
	static platform::core::SceneObject& Create(const GameplaySceneController& scene, NoiseManager* noise);
	/// Subscribes and marks the units spawned already. Asserts players, units and vitality; each must outlive the
	/// feed or be destroyed first.
	void Initialize(const Dependencies& dependencies);

	/// The hero marker of the spawned unit (local or other by the unit's control).
	static void MarkHero(Unit& unit);
	/// The attention sign of a mob; nothing for other units.
	static void MarkMob(Unit& unit);

protected:
	void OnDestroy() override;

private:
	void OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event);
	void OnUnitSpawned(Unit& unit);
	void OnDamaged(const DamageInfoValidated& info);
	void OnHeroAssigned(Unit* hero);

	platform::core::Handle<PlayersManager> players;
	platform::core::Handle<UnitsManager> units;
	platform::core::Handle<VitalityManager> vitality;
	platform::core::Handle<ExtractionManager> extraction;
	Event<Unit&, const ZarnokProtocol::PlayerSpawnEvent&>::Handler spawnHandler;
	Event<Unit&>::Handler unitHandler;
	Event<const DamageInfoValidated&>::Handler damageHandler;
	Event<Unit*>::Handler heroHandler;
};

} // namespace Zarnok::UI
