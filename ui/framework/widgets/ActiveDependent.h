#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Zarnok::UI
{

/// Switches a target object on and off together with its own (the reverse when inverse).
class ActiveDependent final : public platform::core::Component
{
public:
	void SetTarget(platform::core::SceneObject* value, bool inverse);

protected:
	void OnEnable() override { Apply(true); }
	void OnDisable() override { Apply(false); }

private:
	void Apply(bool ownEnabled);

	platform::core::Handle<platform::core::SceneObject> target;
	bool inverse = false;
};

} // namespace Zarnok::UI
