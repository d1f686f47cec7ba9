/*
 * Builds the noise traps of a map from its placement groups and registers the noise components for
 * scene documents. Each generated placement becomes a child object with a trigger sphere and a
 * noise trigger, and takes over the placement's models. The finished list goes to the noise
 * manager, which looks traps up by their index in it, so the order of generation has to be the
 * same on every client.
 */
#include "match/ai/noise/EnvironmentManager.h"

#include "match/ai/noise/NoiseEmulator.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSurface.h"
#include "match/ai/noise/NoiseTrigger.h"
#include "match/ai/noise/TrashGenref.h"
#include "match/world/GenrefGroup.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/TypeRegistry.h"

#include <vector>

namespace Zarnok
{

void EnvironmentManager::Initialize(NoiseManager& manager)
{
	if (initialized)
	{
		return;
	}
	initialized = true;
	for (const platform::core::Handle<GenrefGroup>& group : noiseTrapGroups)
	{
		// A group that no longer resolves is skipped and takes up no trap ids.
		if (GenrefGroup* traps = group.Get())
		{
			traps->Generate<TrashGenref>([&](TrashGenref& placement) { SpawnTrap(placement, manager); });
		}
	}
	// Handed over once all groups are done, so the list is complete when the manager gets it.
	manager.SetNoiseTriggers(noiseTriggers);
}

void EnvironmentManager::SpawnTrap(TrashGenref& placement, NoiseManager& manager)
{
	platform::core::SceneObject& trap = platform::core::SceneObject::Create("Trash", &Object());
	trap.GetTransform().SetPosition(placement.GetTransform().Position());
	auto& sphere = trap.AddComponent<platform::physics::SphereCollider>();
	sphere.SetIsTrigger(true);
	sphere.SetRadius(placement.triggerRadius);
	NoiseTrigger& trigger = trap.AddComponent<NoiseTrigger>();
	trigger.noiseType = placement.noiseType;
	trigger.SetManager(manager);
	// The rubbish's models go with the trap, turned at random.
	platform::core::SceneObject& visuals = platform::core::SceneObject::Create("Visuals", &trap);
	// Takes one draw from the global generator per trap; adding or dropping a draw here shifts the
	// results of later draws from it.
	visuals.GetTransform().SetLocalRotation(
		platform::math::Quaternion::Euler(0.0f, platform::core::GlobalRandom::Range(0.0f, 360.0f), 0.0f));
	// The children are collected before any is moved, since moving one changes the count and the
	// indices. With three children, moving the first would put the old third at index 1, and the
	// second would be passed over.
	std::vector<platform::core::Transform*> models;
	for (int child = 0; child < placement.GetTransform().ChildCount(); ++child)
	{
		models.push_back(&placement.GetTransform().GetChild(child));
	}
	for (platform::core::Transform* model : models)
	{
		model->SetParent(&visuals.GetTransform(), false);
	}
	// The size before the push is the trap's own index: the first trap gets 0, the third gets 2.
	trigger.id = static_cast<int>(noiseTriggers.size());
	noiseTriggers.push_back(&trigger);
}

void RegisterNoiseComponentTypes()
{
	using platform::core::DocumentTypes;
	// One type stands for all four here, as they are registered together.
	if (platform::runtime::TypeRegistry::Of<EnvironmentManager>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterComponent<EnvironmentManager>("EnvironmentManager", "Zarnok.Match.EnvironmentManager")
		.Field("noiseTrapGroups", &EnvironmentManager::noiseTrapGroups);
	DocumentTypes::RegisterComponent<TrashGenref>("TrashGenref", "Zarnok.Match.TrashGenref")
		.Base<Genref>()
		.Field("noiseType", &TrashGenref::noiseType)
		.Field("triggerRadius", &TrashGenref::triggerRadius);
	DocumentTypes::RegisterComponent<NoiseSurface>("NoiseSurface", "Zarnok.Match.NoiseSurface")
		.Field("factor", &NoiseSurface::factor);
	DocumentTypes::RegisterComponent<NoiseEmulator>("NoiseEmulator", "Zarnok.Match.NoiseEmulator")
		.Field("noiseType", &NoiseEmulator::noiseType)
		.Field("periodSpan", &NoiseEmulator::periodSpan);
}

} // namespace Zarnok
