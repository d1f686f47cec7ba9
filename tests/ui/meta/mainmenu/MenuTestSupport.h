#pragma once

#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/MatchResultsModule.h"
#include "shared_logic/modules/MercsModule.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shared_logic/modules/RadiationModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/shared_logic/modules/ScriptedSession.h"

#include <memory>
#include <optional>
#include <string>

namespace Zarnok::UI::testing
{

namespace M = TavrikLib::SharedLogic::Modules;

/// A new scripted profile on the shipped definitions (development commands allowed), with the modules the menu
/// reads and the definitions in the root container. Construct after the container is set up.
class MenuProfile
{
public:
	MenuProfile()
		: owner(std::make_shared<SessionScript::ScriptedCore>(SessionScript::ScriptProfile(),
	                                                          SessionScript::ShippedDefinitions(), true))
		, session(*owner)
	{
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		Share<M::EquipmentModule>(container);
		Share<M::ItemsRoutingModule>(container);
		Share<M::MatchResultsModule>(container);
		Share<M::MercsModule>(container);
		Share<M::ProgressionModule>(container);
		Share<M::RadiationModule>(container);
		container.RegisterInstance<Zarnok::Definitions>(
			std::shared_ptr<Zarnok::Definitions>(owner, const_cast<Zarnok::Definitions*>(&session.core.Defs())));
	}

	/// Adds one of the definition (a development command).
	static void Add(const std::string& defId)
	{
		SharedLogicCommand::ItemsRoutingModule::DebugAddItem(std::optional<std::string>(defId));
	}
	/// Equips the newest owned item of the definition in slot.
	void Equip(const std::string& defId, M::SlotType slot)
	{
		SharedLogicCommand::EquipmentModule::EquipItemInSlot(
			std::optional<std::string>(SessionScript::NewestOwned(session, defId)), slot);
	}
	template <class T>
	T& Module()
	{
		return session.Module<T>();
	}

private:
	/// What the container hands out shares the session, so screens the engine tears down after the fixture still
	/// reach live modules.
	std::shared_ptr<SessionScript::ScriptedCore> owner;

public:
	SessionScript::ScriptedCore& session;

private:
	template <class T>
	void Share(DependencyInjectionCore::Container& container)
	{
		container.RegisterInstance<T>(std::shared_ptr<T>(owner, &session.Module<T>()));
	}
};

} // namespace Zarnok::UI::testing
