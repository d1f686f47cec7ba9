/*
 * Builds a unit's behaviour tree on a child object, in an order that lets each failure be undone.
 * Settings and services are checked before anything is created; later failures destroy the child
 * object, which takes the hearing component with it. The unit is bound before the template loads,
 * and hearing and voice are connected only once it has loaded.
 */
#include "match/ai/behaviour/UnitTrees.h"

#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitAiSettings.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "match/world/Unit.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <stdexcept>

namespace Zarnok
{

UnitAiBehaviour* MakeUnitTree(Unit& unit, const std::string& objectName, const std::string& treePath,
                              const UnitTreeServices& services)
{
	const std::optional<UnitAiSettings> settings = UnitAiSettings::Load(treePath);
	if (!settings || services.Units == nullptr || services.Defs == nullptr)
	{
		platform::core::Log::Error("MakeUnitTree: no tree \"" + treePath + "\" for unit " +
		                           std::to_string(unit.ViewId()));
		return nullptr;
	}
	auto& tree = platform::core::SceneObject::Create(objectName, &unit.Object()).AddComponent<UnitAiBehaviour>();
	// Created ahead of ApplyTo, which receives it along with the tree; it stays nullptr when there
	// is no noise manager.
	UnitHearing* hearing = services.Noise != nullptr ? &tree.Object().AddComponent<UnitHearing>() : nullptr;
	try
	{
		settings->ApplyTo(tree, hearing, *services.Defs);
	}
	catch (const std::runtime_error& error)
	{
		// Only std::runtime_error is turned into a nullptr result; other exceptions leave the
		// function with the child object still in place.
		platform::core::Log::Error("MakeUnitTree: tree \"" + treePath + "\": " + error.what());
		platform::core::EngineObject::Destroy(tree.Object());
		return nullptr;
	}
	tree.Setup(unit, *services.Units);
	if (!tree.LoadTemplate(treePath))
	{
		platform::core::EngineObject::Destroy(tree.Object());
		return nullptr;
	}
	if (hearing != nullptr)
	{
		hearing->Setup(tree, *services.Noise);
	}
	tree.SetVoice(services.Noise, services.Channel, services.Defs);
	return &tree;
}

} // namespace Zarnok
