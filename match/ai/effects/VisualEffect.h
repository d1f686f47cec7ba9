#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform::core
{
class ObjectTemplate;
class Random;
} // namespace platform::core

namespace Zarnok
{

class EffectsHost;
struct VisualEffectPrewarmConfig;

/// How design data names an effect to show and its scale: uniform in [ScaleMin, ScaleMax] when RandomScale.
struct VisualEffectInfo
{
	std::string EffectName;
	bool RandomScale = false;
	platform::math::Vector3 Scale{1.0f, 1.0f, 1.0f};
	float ScaleMin = 1.0f;
	float ScaleMax = 1.0f;
};

/// The base of pooled raid effects (bullets, traces, flashes) and, through its statics, the pool. Templates are
/// found by name at "Prefabs/Effects/<name>" (plain names only); each name has one list of instances under the
/// scene's "Effects" object; an inactive instance is free. A user takes an effect, places it and plays it; the
/// effect deactivates itself when done, which frees it. Each engine has its own host and pools; unloading the scene
/// destroys them. Main thread only.
class VisualEffect : public platform::core::Component
{
public:
	static constexpr std::string_view ResourcesFolder = "Prefabs/Effects/";

	/// A free instance of the named effect (inactive, not placed), or a new one when forced or none is free; a new
	/// instance joins the name's pool. Asserts "Missing '<type>' matching name '<name>'" when no template of that
	/// name holds a T. Activate what you take (normally by Play) before taking another of the same name.
	template <class T>
	static T& GetEffect(const std::string& name, bool forceInstantiate)
	{
		VisualEffect& effect = Take(name, forceInstantiate, T::TypeName,
		                            [](VisualEffect& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; });
		return static_cast<T&>(effect);
	}

	/// GetEffect by the info's name (not forced), its local scale set by the info; a random scale draws from
	/// random (a per-peer generator: the match's seeded one is kept for the draws every peer makes alike).
	template <class T>
	static T& GetEffect(const VisualEffectInfo& info, platform::core::Random& random)
	{
		T& effect = GetEffect<T>(info.EffectName, false);
		ApplyScale(effect, info, random);
		return effect;
	}

	/// Makes each entry's count of inactive instances in advance, in list order, under the effects host. An entry
	/// naming no template logs an error and makes nothing.
	static void Prewarm(const VisualEffectPrewarmConfig& config);

	/// The scene object "Effects" of the current engine, made when missing.
	static platform::core::Transform& EffectsHostTransform();

	/// Activates the object.
	virtual void Play();
	/// Deactivates the object, which frees it.
	virtual void Stop();

protected:
	void OnDestroy() override;
	/// The host of the pool this instance belongs to (the current one when that is gone).
	platform::core::Transform& HomeTransform() const;

private:
	friend class EffectsHost;

	static void ApplyScale(VisualEffect& effect, const VisualEffectInfo& info, platform::core::Random& random);
	static VisualEffect* MakeInstance(const platform::core::ObjectTemplate& source, const std::string& name,
	                                  EffectsHost& host, const std::function<bool(VisualEffect&)>& isRequestedType);
	static VisualEffect& Take(const std::string& name, bool forceInstantiate, std::string_view typeName,
	                          const std::function<bool(VisualEffect&)>& isRequestedType);

	platform::core::Handle<EffectsHost> pool;
	std::string poolName;
};

} // namespace Zarnok
