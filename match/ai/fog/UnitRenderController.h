#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::core
{
class SceneObject;
}
namespace FOW
{
class FogOfWarHideable;
}

namespace Zarnok
{

class Unit;

/// Fades a unit's model out while the hideable on its own object is hidden and in when it is shown; a model loaded
/// after the bind gets the current state in the next update. Main thread only.
class UnitRenderController final : public platform::core::Component
{
public:
	/// Follows the hideable on this object, when there is one, and applies its current state.
	void Bind(Unit& unit);
	/// Stops following and leaves the model rendered.
	void Unbind(Unit& unit);
	/// Renders the unit's model unless isHidden (also called by the bush logic).
	void OnHiddenStateChanges(bool isHidden);

protected:
	void Update() override;
	void OnDestroy() override;

private:
	void Unsubscribe();

	platform::core::Handle<Unit> unit;
	/// The model the state was last applied to.
	platform::core::Handle<platform::core::SceneObject> appliedVisuals;
	platform::core::Handle<FOW::FogOfWarHideable> hideable;
	Event<bool>::Handler stateHandler;
};

} // namespace Zarnok
