#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace Zarnok
{
class PlayersManager;
}

namespace Zarnok::UI
{

class AttentionHUDMarkerEntry;

/// Reveals the attention signs of the mobs one at a time: at most one every ShowMarkerCD seconds of game time, the
/// waiting mob nearest to the local controlled unit first. While it lives it is the root container's attention
/// controller. Main thread only.
class AttentionMarkersController final : public platform::core::Component
{
public:
	/// Seconds between two reveals.
	float ShowMarkerCD = 0.15f;

	/// Appends entry unless it waits already.
	void QueueMobMarker(AttentionHUDMarkerEntry& entry);
	/// Takes entry out of the queue and hides its sign.
	void DequeueAndDisableMarker(AttentionHUDMarkerEntry& entry);
	/// The entries waiting, in queue order.
	const std::vector<platform::core::Handle<AttentionHUDMarkerEntry>>& QueuedMobs() const { return queuedMobs; }

protected:
	void Awake() override;
	void Start() override;
	void Update() override;
	void OnDestroy() override;

private:
	platform::core::Handle<PlayersManager> players;
	std::vector<platform::core::Handle<AttentionHUDMarkerEntry>> queuedMobs;
	/// Game time of the last reveal.
	float lastTimeShowMarker = 0.0f;
};

} // namespace Zarnok::UI
