/*
 * Implements the effect pool: finding or creating the host, loading templates by name, and handing
 * out or making instances. Take asks the host for a free instance first and falls back to
 * TemplateNamed and MakeInstance, while Prewarm goes straight to those two. An instance remembers
 * its host and pool name when it is registered, and OnDestroy uses both to leave the same list.
 * Being inactive is what marks an instance as free, so Play and Stop also control its
 * availability.
 */
#include "match/ai/effects/VisualEffect.h"

#include "libs/utils/D.h"
#include "match/ai/effects/EffectsHost.h"
#include "match/ai/effects/VisualEffectPrewarmConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <map>
#include <memory>

namespace Zarnok
{

namespace
{

// Keeps the host together with the engine it was found in, so that a change of the current engine
// is noticed.
struct HostOfEngine
{
	platform::core::Engine* engine = nullptr;
	platform::core::Handle<EffectsHost> host;
};

HostOfEngine& CachedHost()
{
	static HostOfEngine cached;
	return cached;
}

EffectsHost& CurrentHost()
{
	HostOfEngine& cached = CachedHost();
	platform::core::Engine* engine = platform::core::Engine::Current();
	// Looks again when the engine differs or the handle no longer resolves; an existing host in
	// the scene is preferred over making a second one.
	if (cached.engine != engine || cached.host.Get() == nullptr)
	{
		EffectsHost* found = platform::core::EngineObject::FindObjectOfType<EffectsHost>();
		cached = {engine, found != nullptr
		                      ? found
		                      : &platform::core::SceneObject::Create("Effects").AddComponent<EffectsHost>()};
	}
	return *cached.host.Get();
}

// Templates by name for the whole process; a name without a template is remembered as none.
std::shared_ptr<const platform::core::ObjectTemplate> TemplateNamed(const std::string& name)
{
	static std::map<std::string, std::shared_ptr<const platform::core::ObjectTemplate>, std::less<>> templates;
	const auto found = templates.find(name);
	if (found != templates.end())
	{
		return found->second;
	}
	// Names come from definitions the backend may push: a name never reaches another folder.
	std::shared_ptr<const platform::core::ObjectTemplate> loaded;
	// "Hit" loads "Prefabs/Effects/Hit", while "a/Hit" or an empty name skips the load and is
	// stored as null.
	if (!name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos)
	{
		loaded = platform::core::Resources::Load<platform::core::ObjectTemplate>(
			std::string(VisualEffect::ResourcesFolder) + name);
	}
	// A failed load is stored too, so the same name is not looked up in Resources again, even if a
	// template appears later.
	templates.emplace(name, loaded);
	return loaded;
}

} // namespace

platform::core::Transform& VisualEffect::EffectsHostTransform()
{
	return CurrentHost().GetTransform();
}

// A new inactive instance of source under host, named name and added to its pool; nullptr (nothing made) when the
// template holds no effect of the requested type.
VisualEffect* VisualEffect::MakeInstance(const platform::core::ObjectTemplate& source, const std::string& name,
                                         EffectsHost& host, const std::function<bool(VisualEffect&)>& isRequestedType)
{
	platform::core::SceneObject& object = platform::core::Instantiate(source, &host.GetTransform(), false);
	VisualEffect* effect = object.GetComponent<VisualEffect>();
	// The type can be checked only on a made instance. A mismatch is destroyed before pool is set,
	// so OnDestroy has no list to remove it from.
	if (effect == nullptr || !isRequestedType(*effect))
	{
		platform::core::EngineObject::DestroyNow(object);
		return nullptr;
	}
	object.SetName(name);
	// Deactivated before it is registered, so it enters the pool as free.
	object.SetActive(false);
	effect->pool = &host;
	effect->poolName = name;
	host.Register(name, *effect);
	return effect;
}

VisualEffect& VisualEffect::Take(const std::string& name, bool forceInstantiate, std::string_view typeName,
                                 const std::function<bool(VisualEffect&)>& isRequestedType)
{
	EffectsHost& host = CurrentHost();
	if (!forceInstantiate)
	{
		VisualEffect* free = host.FirstFree(name);
		// Only the first free instance is tested. If it has another type, a new one is made from
		// the template rather than searching further down the list.
		if (free != nullptr && isRequestedType(*free))
		{
			return *free;
		}
	}
	const auto source = TemplateNamed(name);
	const std::string missing = "Missing '" + std::string(typeName) + "' matching name '" + name + "'";
	// Checked before source is dereferenced to make the instance. Both asserts share one message,
	// so it does not tell an absent template from one of the wrong type.
	D::Assert(source != nullptr, missing);
	VisualEffect* effect = MakeInstance(*source, name, host, isRequestedType);
	D::Assert(effect != nullptr, missing);
	return *effect;
}

// Both branches overwrite the local scale, so a reused instance does not keep its former one. A
// random scale takes a single draw for all three axes, which keeps the proportions; a fixed scale
// draws nothing.
void VisualEffect::ApplyScale(VisualEffect& effect, const VisualEffectInfo& info, platform::core::Random& random)
{
	if (info.RandomScale)
	{
		const float scale = random.Range(info.ScaleMin, info.ScaleMax);
		effect.GetTransform().SetLocalScale({scale, scale, scale});
	}
	else
	{
		effect.GetTransform().SetLocalScale(info.Scale);
	}
}

// Existing instances are not counted: an entry with Count 3 adds three more on each call, and
// entries with the same name add up. A Count of zero or less makes none.
void VisualEffect::Prewarm(const VisualEffectPrewarmConfig& config)
{
	EffectsHost& host = CurrentHost();
	const auto anyEffect = [](VisualEffect&) { return true; };
	for (const EffectPrewarmInfo& entry : config.EffectsPrewarmInfo())
	{
		const auto source = TemplateNamed(entry.EffectResource);
		if (source == nullptr)
		{
			platform::core::Log::Error("VisualEffect: no effect template '" + entry.EffectResource + "' to prewarm");
			continue;
		}
		for (int made = 0; made < entry.Count; ++made)
		{
			if (MakeInstance(*source, entry.EffectResource, host, anyEffect) == nullptr)
			{
				platform::core::Log::Error("VisualEffect: template '" + entry.EffectResource + "' holds no effect");
				// The remaining copies would come from the same template, so one error is logged
				// instead of one per copy.
				break;
			}
		}
	}
}

platform::core::Transform& VisualEffect::HomeTransform() const
{
	EffectsHost* host = pool.Get();
	// The fallback goes through CurrentHost and may therefore create the "Effects" object.
	return host != nullptr ? host->GetTransform() : EffectsHostTransform();
}

void VisualEffect::Play()
{
	Object().SetActive(true);
}

void VisualEffect::Stop()
{
	Object().SetActive(false);
}

void VisualEffect::OnDestroy()
{
	// The host may already be gone, in which case there is no list left to leave.
	if (EffectsHost* host = pool.Get())
	{
		host->Unregister(poolName, *this);
	}
}

} // namespace Zarnok
