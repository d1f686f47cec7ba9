#pragma once

#include "match/ai/behaviour/BotStrategist.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok
{

class IBotBrain;
class Unit;
class UnitAiBehaviour;
class UnitsManager;

/// Decides when the trees of a raid think, on the room's master client only: a window of at most MobTicksPerFrame
/// mob trees that moves along the mob list by that many each frame, and every bot's current tree every frame.
/// Trees are reached through weak handles: a destroyed tree, a destroyed bot controller or a dead bot drops out of
/// the lists instead of being ticked. With the strategist on, it then watches the human players' scenarios and
/// sends free bots after them. Main thread only.
class AIManager final : public platform::core::Component
{
public:
	/// Mob trees ticked per frame at most.
	static constexpr std::size_t MobTicksPerFrame = 10;

	/// Starts ticking; isMasterClient tells whether this client runs the AI (asked every frame).
	void Initialize(std::function<bool()> isMasterClient);
	bool Initialized() const { return initialized; }

	/// Appends a mob's tree (the NPC population registers each mob it builds); a tree already listed is ignored.
	/// Its tree is switched to manual ticking.
	void AddMob(UnitAiBehaviour& behaviour);
	/// Removes a mob's tree; an unlisted tree changes nothing.
	void RemoveMob(const UnitAiBehaviour& behaviour);
	/// Appends a bot in spawn order; its brain's current tree is ticked every frame while the bot lives.
	void AddBot(Unit& unit, IBotBrain& brain);

	/// Runs the bot strategist after the ticks, over the units of units (which must outlive the manager), with the
	/// scenario templates of config; makeTree makes a scenario's override tree on a bot.
	void EnableStrategist(const BotStrategistConfig& config, const UnitsManager& units, const NavigationGraph* graph,
	                      std::function<UnitAiBehaviour*(Unit& bot, const std::string& path)> makeTree);
	/// A human player spawned: the strategist watches its scenarios. Nothing without the strategist.
	void AddPlayer(Unit& player);
	/// The living bot without an override nearest (3D) to position, strictly within maxDistance, the earlier
	/// spawned among equals; nullptr when none.
	Unit* GetClosestBot(platform::math::Vector3 position, float maxDistance) const;
	const BotStrategist* Strategist() const { return strategist.get(); }

	/// One frame of ticks for frame number frame: the mob window, then the bots in spawn order. Inactive mob
	/// trees use their slot of the window without being ticked.
	void TickBehaviours(int frame);

	std::size_t MobCount() const { return mobs.size(); }
	std::size_t BotCount() const { return bots.size(); }

protected:
	void Update() override;

private:
	struct BotEntry
	{
		platform::core::Handle<Unit> unit;
		platform::core::Handle<IBotBrain> brain;
	};

	void TickMobWindow(int frame);
	void TickBots();
	static void Tick(UnitAiBehaviour& behaviour);

	std::function<bool()> isMasterClient;
	bool initialized = false;
	std::vector<platform::core::Handle<UnitAiBehaviour>> mobs;
	std::vector<BotEntry> bots;
	std::unique_ptr<BotStrategist> strategist;
	const UnitsManager* strategistUnits = nullptr;
};

} // namespace Zarnok
