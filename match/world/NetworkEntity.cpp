/*
 * Ties an entity's place in the registry to its lifetime; Manager remembers which registry to
 * leave on destruction.
 */
#include "match/world/NetworkEntity.h"

#include "match/world/NetworkEntitiesManager.h"

namespace Zarnok
{

void NetworkEntity::Start()
{
	Manager = FindObjectOfType<NetworkEntitiesManager>();
	if (Manager != nullptr)
	{
		Manager->RegisterEntity(*this);
	}
}

void NetworkEntity::OnDestroy()
{
	if (Manager != nullptr)
	{
		Manager->UnregisterEntity(*this);
		Manager = nullptr;
	}
}

} // namespace Zarnok
