#pragma once

#include "shared_logic/engine/SharedLogicDefault.h"
#include "shared_logic/engine/core/CommandDispatch.h"

namespace TavrikLib::SharedLogic
{

/// The game's logic core over the module set ModuleSet (its member types name the module classes; its static
/// Types() lists their ModuleType declarations) and the definitions TDefs. Dispatches by the fixed table of
/// GameCommandTable<ModuleSet>: an id without a row, and a development command on a core that does not allow
/// them, return empty and change nothing (the serial number is still used).
template <class ModuleSet, class TDefs>
class SharedLogicCoreOf : public SharedLogicBase::SharedLogicDefault<TDefs>
{
public:
	/// Throws what the engine's constructor throws (module constructors, undecodable stored states).
	SharedLogicCoreOf(S::UserProfile state, TDefs defs, SharedLogicBase::EngineOptions engineOptions)
		: SharedLogicBase::SharedLogicDefault<TDefs>(std::move(state), std::move(defs), ModuleSet::Types(),
	                                                 SharedLogicBase::GameCommandTable<ModuleSet>(), engineOptions)
	{
	}

protected:
	std::any ProcessAutoCommand(const S::CommandContainer& envelope) override
	{
		const SharedLogicBase::CommandRow* row = this->Commands().Find(envelope.CommandId);
		if (row == nullptr || (row->IsDevelopment && !this->IsDebug()))
		{
			return {};
		}
		return this->Invoke(*row, envelope);
	}
};

} // namespace TavrikLib::SharedLogic
