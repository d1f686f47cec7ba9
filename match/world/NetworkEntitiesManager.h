#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Zarnok
{

class NetworkEntity;

/// The list of live network entities, found by view id (damage and heal orders address units this way). It only
/// lists: entities of its scene add themselves when they start and remove themselves when destroyed; destroying the
/// manager first detaches them. Lookups are linear scans in list order (a raid holds a few dozen entities).
/// Main thread only.
class NetworkEntitiesManager final : public platform::core::Component
{
public:
	static constexpr int DefaultSize = 10;

	const std::vector<NetworkEntity*>& Entities() const { return entities; }

	/// Appends the entity unless it is listed; raises onRegistred when set.
	void RegisterEntity(NetworkEntity& entity);
	/// Removes a listed entity and raises onUnregistred when set; an unlisted entity changes nothing.
	void UnregisterEntity(NetworkEntity& entity);
	/// The first listed entity whose view id is viewId; nullptr when none.
	NetworkEntity* TryGetEntity(int32_t viewId) const;

	std::function<void(NetworkEntity&)> onRegistred;
	std::function<void(NetworkEntity&)> onUnregistred;

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	std::vector<NetworkEntity*> entities;
};

} // namespace Zarnok
