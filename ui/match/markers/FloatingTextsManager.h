#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/match/markers/FloatingTextDesignId.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform::core
{
class SceneObject;
class Transform;
} // namespace platform::core
namespace TavrikLib::SharedLogic::Modules
{
class CurrencyModule;
class SuppliesModule;
} // namespace TavrikLib::SharedLogic::Modules
namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{
class AidKitSupply;
class PlayersManager;
class Unit;
class VitalityManager;
class Weapon;
class WeaponsManager;
struct DamageInfoLocal;
struct HealInfoLocal;
} // namespace Zarnok

namespace Zarnok::UI
{

class FloatingTextHUDMarkerEntry;
class FloatingTextsDesignsContainer;
class FloatingTextsPool;

/// Turns the raid's events into floating texts over units: damage and heal numbers where the fog reveals them,
/// loot gains one a second with their pick-up sounds, and the hero's status texts (reload or healing aborted, no
/// ammunition while the trigger is held dry). Entries come from the pool and go back after EntryLifespan. Registers
/// itself in the root container while it lives. Main thread only.
class FloatingTextsManager final : public platform::core::Component
{
public:
	enum class QueueType
	{
		LootGain = 0,
	};

	struct FloatingTextEntryData
	{
		platform::math::Vector3 Position;
		std::string Text;
		FloatingTextDesignId DesignId = FloatingTextDesignId::DEFAULT;
		std::string SoundId;
		platform::core::Handle<platform::core::Transform> Parent;
	};

	struct QueueData
	{
		std::deque<FloatingTextEntryData> Queue;
		/// Seconds between two entries.
		float Delay = 1.0f;
		/// Seconds since the scene loaded when the last entry was shown; -1 before the first.
		float LastEnqueueTime = -1.0f;
	};

	static constexpr float EntryLifespan = 3.0f;
	static constexpr float RandomRadius = 0.5f;

	/// Set by the creator before the manager starts.
	platform::core::Handle<FloatingTextsPool> pool;

	/// A manager on object with its pool of the shipped entry template on a child.
	static FloatingTextsManager& AddTo(platform::core::SceneObject& object);

	/// An entry under parent at localPosition showing text in the design of designId (the default design when none
	/// has it); with autoDeallocate it goes back to the pool after EntryLifespan.
	FloatingTextHUDMarkerEntry& Create(platform::math::Vector3 localPosition, const std::string& text,
	                                   FloatingTextDesignId designId, platform::core::Transform& parent,
	                                   bool autoDeallocate);
	void AddToQueue(QueueType queueType, platform::math::Vector3 position, std::string text,
	                FloatingTextDesignId designId, platform::core::Transform& parent, std::string soundId);
	/// While the local hero holds the trigger of a range weapon with no ammunition left, its no-ammo text stays.
	void RefreshNoAmmo();
	void CreateNoAmmoText(Unit& owner);

	/// The entries shown and not yet returned, oldest first.
	std::vector<FloatingTextHUDMarkerEntry*> LiveEntries() const;

protected:
	void Awake() override;
	void Start() override;
	void LateUpdate() override;
	void OnDestroy() override;

private:
	void OnEntityDamaged(const DamageInfoLocal& info);
	void OnEntityHealed(const HealInfoLocal& info);
	void OnLocalHeroPickedUpAmmo(const std::array<int32_t, 3>& amounts, Unit& hero);
	void OnSupplyAdded(std::string supplyId, int32_t count);
	void OnCurrencyAdded(CurrencyType type, int32_t count);
	void OnReloadAborted(Weapon& weapon);
	void AidKitSupplyOnEffectAbort(AidKitSupply& supply);
	void OnLocalControlledUnitAssigned(Unit* unit);
	void OnNoAmmoEntryDeallocated(FloatingTextHUDMarkerEntry& entry);
	/// An expiring status text at the parent's origin, raised above it.
	FloatingTextHUDMarkerEntry& CreateStatusText(const std::string& locKey, FloatingTextDesignId designId,
	                                             platform::core::Transform& parent);
	platform::math::Vector3 RandomOffset();
	std::string Text(std::string_view key) const;
	void Unsubscribe();

	std::shared_ptr<const FloatingTextsDesignsContainer> designs;
	platform::core::Handle<WeaponsManager> weapons;
	platform::core::Handle<VitalityManager> vitality;
	platform::core::Handle<PlayersManager> players;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::SuppliesModule> supplies;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::CurrencyModule> currencies;
	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;

	/// An entry under a unit goes with the unit when it is destroyed first.
	std::vector<platform::core::Handle<FloatingTextHUDMarkerEntry>> autoDeallocatedEntries;
	std::map<QueueType, QueueData> entryQueuesDict;
	platform::core::Handle<FloatingTextHUDMarkerEntry> noAmmoEntry;
	platform::core::Handle<Unit> hero;
	std::minstd_rand offsets{0x5eed};

	Event<const DamageInfoLocal&>::Handler damageHandler;
	Event<const HealInfoLocal&>::Handler healHandler;
	Event<const std::array<int32_t, 3>&, Unit&>::Handler ammoHandler;
	Event<Unit*>::Handler assignedHandler;
	Event<Weapon&>::Handler reloadHandler;
	Event<AidKitSupply&>::Handler abortHandler;
	Event<FloatingTextHUDMarkerEntry&>::Handler noAmmoHandler;
};

} // namespace Zarnok::UI
