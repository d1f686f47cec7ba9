#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/modules/EquipmentModule.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::core
{
class SceneObject;
class Transform;
} // namespace platform::core

namespace Zarnok::UI
{

/// Puts the hero's model into the meta scene under the character host once every object of the scene woke; the
/// model holds the equipped firearm, follows every change of that slot and holds nothing when it is emptied.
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
	void OnDestroy() override;

private:
	using SlotType = TavrikLib::SharedLogic::Modules::SlotType;

	void ShowEquippedWeapon();
	void OnEquipmentSlotChanged(SlotType slot, std::optional<std::string> previous, std::optional<std::string> current);

	platform::core::Handle<platform::core::SceneObject> unitVisuals;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::EquipmentModule> equipment;
	TavrikLib::SharedLogicBase::ScheduledAction<SlotType, std::optional<std::string>, std::optional<std::string>>::Handler
		slotChangedHandler;
};

} // namespace Zarnok::UI
