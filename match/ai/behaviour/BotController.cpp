#include "match/ai/behaviour/BotController.h"

#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"

namespace Zarnok
{

UnitAiBehaviour* BotController::CurrentBehaviour() const
{
	UnitAiBehaviour* standIn = behaviourOverride.Get();
	return standIn != nullptr ? standIn : behaviour.Get();
}

void BotController::SetBehaviourOverride(UnitAiBehaviour& tree)
{
	if (behaviourOverride.Get() != &tree)
	{
		RemoveOverride();
	}
	behaviourOverride = tree;
	// Set aside: the own tree neither walks nor perceives while the override steers the bot.
	if (UnitAiBehaviour* own = behaviour.Get())
	{
		own->SetEnabled(false);
	}
}

void BotController::RemoveOverride()
{
	if (UnitAiBehaviour* standIn = behaviourOverride.Get())
	{
		platform::core::EngineObject::Destroy(standIn->Object());
	}
	behaviourOverride = nullptr;
	if (UnitAiBehaviour* own = behaviour.Get())
	{
		own->SetEnabled(true);
	}
}

} // namespace Zarnok
