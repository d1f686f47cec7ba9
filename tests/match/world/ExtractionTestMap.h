#pragma once

#include "WorldTestRoom.h"
#include "match/world/ExtractionManager.h"

#include <vector>

namespace Zarnok
{
class MapManager;
}

namespace WorldTest
{

/// On each peer of a room: a map whose eight spawn points all offer the same extraction placement, a 4 x 4 zone
/// around ZoneCentre with a capture time of CaptureSeconds, and an extraction manager on it (seeded).
class ExtractionTestMap
{
public:
	static constexpr float ZoneX = 20.0f;
	static constexpr float CaptureSeconds = 5.0f;

	/// Builds the map and the manager on every peer of room; call before the heroes spawn.
	explicit ExtractionTestMap(WorldTestRoom& room);

	Zarnok::ExtractionManager& ManagerOf(size_t peer) { return *managers[peer]; }
	/// How often EndMatch was called on the peer, and with what.
	const std::vector<bool>& EndsOf(size_t peer) const { return ends[peer]; }

	/// Puts the peer's own hero at x on the ground (its agent warps it).
	void PlaceHero(size_t peer, float x);

private:
	WorldTestRoom& room;
	std::vector<Zarnok::ExtractionManager*> managers;
	std::vector<std::vector<bool>> ends;
};

} // namespace WorldTest
