#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Zarnok
{

class IBotBrain;
class Unit;
class UnitAiBehaviour;

/// Decides when the trees of a raid think, on the room's master client only: a window of at most MobTicksPerFrame
/// mob trees that moves along the mob list by that many each frame, and every bot's current tree every frame.
/// Trees are reached through weak handles: a destroyed tree, a destroyed bot controller or a dead bot drops out of
/// the lists instead of being ticked. Main thread only.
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
};

} // namespace Zarnok
