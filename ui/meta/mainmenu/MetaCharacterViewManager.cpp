/*
 * Loads the hero's model, places it in the meta scene and keeps its weapon view in step with the
 * equipped range weapon. Start runs in a fixed order: it instantiates the template, resolves the
 * equipment module, shows the current weapon, then subscribes to slot changes. From then on, a
 * change of the range weapon slot leads back to ShowEquippedWeapon, which reads the state afresh
 * from the module. OnDestroy ends the subscription.
 */
#include "ui/meta/mainmenu/MetaCharacterViewManager.h"

#include "libs/utils/ResourcePath.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/WeaponComponentTypes.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

namespace Modules = TavrikLib::SharedLogic::Modules;

void MetaCharacterViewManager::RegisterTypes()
{
	static const bool registered = []
	{
		// The hero's model carries the unit visuals and their weapon view.
		RegisterWeaponComponentTypes();
		platform::core::DocumentTypes::RegisterComponent<MetaCharacterViewManager>(
			"MetaCharacterViewManager", "Zarnok.UI.MetaCharacterViewManager")
			.Field("characterHost", &MetaCharacterViewManager::characterHost);
		return true;
	}();
	(void)registered;
}

void MetaCharacterViewManager::Start()
{
	const std::string path = Project::ResourcePath::Unit::GetVisualsPath(HeroVisuals);
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(path);
	// Returning here leaves equipment null, so nothing is subscribed and OnDestroy has nothing to
	// undo.
	if (source == nullptr)
	{
		platform::core::Log::Error("MetaCharacterViewManager: no hero model at \"" + path + "\"");
		return;
	}
	// Without a character host the model is parented to this component's own transform.
	platform::core::Transform& host = characterHost ? characterHost->GetTransform() : GetTransform();
	unitVisuals = &platform::core::Instantiate(*source, &host, false);
	equipment = DependencyInjectionCore::ContainerHolder::Container().Resolve<Modules::EquipmentModule>();
	if (equipment == nullptr)
	{
		return;
	}
	// The event reports only later changes, so the weapon already equipped has to be shown once by
	// hand.
	ShowEquippedWeapon();
	slotChangedHandler = decltype(slotChangedHandler)::FromCallable(
		[this](SlotType slot, std::optional<std::string> previous, std::optional<std::string> current)
		{ OnEquipmentSlotChanged(slot, std::move(previous), std::move(current)); });
	equipment->OnEquipmentSlotChanged.Subscribe(slotChangedHandler);
}

void MetaCharacterViewManager::OnDestroy()
{
	if (equipment != nullptr)
	{
		// The handler captures this, so it must not stay subscribed after the component is gone.
		equipment->OnEquipmentSlotChanged.Unsubscribe(slotChangedHandler);
	}
}

void MetaCharacterViewManager::OnEquipmentSlotChanged(SlotType slot, std::optional<std::string> /*previous*/,
                                                      std::optional<std::string> /*current*/)
{
	if (slot == SlotType::RangeWeapon)
	{
		ShowEquippedWeapon();
	}
}

void MetaCharacterViewManager::ShowEquippedWeapon()
{
	platform::core::SceneObject* model = unitVisuals.Get();
	Zarnok::UnitVisuals* visuals = model != nullptr ? model->GetComponent<Zarnok::UnitVisuals>() : nullptr;
	if (visuals == nullptr)
	{
		return;
	}
	const auto definitions = DependencyInjectionCore::ContainerHolder::Container().Resolve<Zarnok::Definitions>();
	// The equipped item's id is first turned into its definition id, which is the key of the range
	// weapon dictionary.
	const std::optional<std::string> defId = equipment->GetDefId(equipment->EquippedRangeWeaponId());
	const RangeWeaponDef* const* def =
		definitions != nullptr && defId.has_value() ? definitions->RangeWeaponDefDict.Find(*defId) : nullptr;
	// An empty slot, an id that is no range weapon and absent definitions all end here, and the
	// model is left with empty hands.
	if (def == nullptr)
	{
		visuals->DestroyWeaponView();
		return;
	}
	visuals->SetWeaponView(**def);
}

} // namespace Zarnok::UI
