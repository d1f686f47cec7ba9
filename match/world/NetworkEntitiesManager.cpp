/*
 * Holds plain pointers to entities it does not own, so each entity must unregister before it dies;
 * NetworkEntity does this from its own Start and OnDestroy.
 */
#include "match/world/NetworkEntitiesManager.h"

#include "match/world/NetworkEntity.h"

#include <algorithm>

namespace Zarnok
{

void NetworkEntitiesManager::RegisterEntity(NetworkEntity& entity)
{
	if (std::ranges::find(entities, &entity) != entities.end())
	{
		return;
	}
	entities.push_back(&entity);
	// Raised after the append, so the callback can already find the entity by its view id.
	if (onRegistred)
	{
		onRegistred(entity);
	}
}

void NetworkEntitiesManager::UnregisterEntity(NetworkEntity& entity)
{
	const auto found = std::ranges::find(entities, &entity);
	if (found == entities.end())
	{
		return;
	}
	entities.erase(found);
	if (onUnregistred)
	{
		onUnregistred(entity);
	}
}

NetworkEntity* NetworkEntitiesManager::TryGetEntity(int32_t viewId) const
{
	const auto found = std::ranges::find_if(entities, [viewId](const NetworkEntity* entity)
	                                        { return entity->ViewId() == viewId; });
	return found == entities.end() ? nullptr : *found;
}

void NetworkEntitiesManager::Awake()
{
	entities.reserve(DefaultSize);
}

void NetworkEntitiesManager::OnDestroy()
{
	for (NetworkEntity* entity : entities)
	{
		// An entity destroyed later then sees no manager and does not call into this one;
		// onUnregistred is not raised here.
		entity->Manager = nullptr;
	}
	entities.clear();
}

} // namespace Zarnok
