/*
 * Lets each configuration asset class register its own types, then adds the NPCManager component
 * itself.
 */
#include "match/ai/behaviour/AiComponentTypes.h"

#include "match/ai/behaviour/BotStrategist.h"
#include "match/ai/behaviour/BotsAIsConfigsContainer.h"
#include "match/ai/behaviour/MobsAIsConfigsContainer.h"
#include "match/ai/behaviour/NPCManager.h"
#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void RegisterAiComponentTypes()
{
	using platform::core::DocumentTypes;
	BotsAIsConfigsContainer::RegisterTypes();
	MobsAIsConfigsContainer::RegisterTypes();
	BotStrategistConfig::RegisterTypes();
	// The type registry serves as the done flag: once NPCManager is known, a repeated call ends
	// here instead of registering it twice.
	if (platform::runtime::TypeRegistry::Of<NPCManager>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterComponent<NPCManager>("NPCManager", "Zarnok.AI.NPCManager");
}

} // namespace Zarnok
