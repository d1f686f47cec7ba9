#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::core
{
class SceneObject;
class Transform;
} // namespace platform::core

namespace Zarnok::UI
{

/// Puts the hero's model into the meta scene under the character host once every object of the scene woke.
/// Main thread only.
class MetaCharacterViewManager final : public platform::core::Component
{
public:
	/// The hero's unit visuals ("Visuals/Units/" + this).
	static constexpr const char* HeroVisuals = "FBI_1";

	/// Registers the component for scene documents ("MetaCharacterViewManager": "characterHost"). Once per process.
	static void RegisterTypes();

	/// Where the model stands.
	platform::core::Handle<platform::core::SceneObject> characterHost;

	/// The instantiated model; null before the first frame or when its template is missing.
	platform::core::SceneObject* UnitVisuals() const { return unitVisuals.Get(); }

protected:
	void Start() override;

private:
	platform::core::Handle<platform::core::SceneObject> unitVisuals;
};

} // namespace Zarnok::UI
