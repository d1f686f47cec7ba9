#pragma once

#include "shared_logic/engine/CompositeModuleState.h"
#include "shared_logic/engine/SharedLogicModule.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{

/// A module made of named sub-modules of type TModule (a module class constructed from a ModuleContext), whose
/// states it keeps inside its own: CompositeModuleState::ModulesDict maps each sub-module's name to its state bytes.
/// A subclass names its sub-modules in GetModuleNames; they are made, in that order, when the engine resolves the
/// dependencies, and are then driven in name order. No module of the game is one.
template <class TModule>
class CompositeModule : public SharedLogicBase::SharedLogicModule<CompositeModuleState>
{
public:
	explicit CompositeModule(SharedLogicBase::ModuleContext& moduleContext)
		: SharedLogicModule(moduleContext)
		, context(moduleContext)
	{
	}

	/// The sub-modules by name, ascending.
	std::map<std::string, std::unique_ptr<TModule>> Modules;

	/// The names of the sub-modules; none here.
	virtual std::vector<std::string> GetModuleNames() const { return {}; }

	/// Makes one TModule per name of GetModuleNames, in that order (a repeated name replaces the earlier one).
	void OnDependenciesResolved() override
	{
		for (const std::string& name : GetModuleNames())
		{
			Modules[name] = std::make_unique<TModule>(context);
			Modules[name]->OnDependenciesResolved();
		}
	}

	/// An empty state, then the default state of every sub-module in name order.
	void MakeDefaultState() override
	{
		SharedLogicModule::MakeDefaultState();
		for (auto& [name, module] : Modules)
		{
			module->MakeDefaultState();
		}
	}

	/// Decodes the composite state, then gives each sub-module in name order its stored bytes, or its default
	/// state when none (or null) are stored under its name. Stored names of no sub-module are kept and not read.
	void SetSerializedState(std::span<const uint8_t> bytes) override
	{
		SharedLogicModule::SetSerializedState(bytes);
		S::ModulesMap& datas = Datas();
		for (auto& [name, module] : Modules)
		{
			if (const std::optional<std::vector<uint8_t>>* stored = datas.Find(name); stored != nullptr && *stored)
			{
				module->SetSerializedState(**stored);
			}
			else
			{
				module->MakeDefaultState();
			}
		}
	}

	/// Writes every sub-module's state under its name, in name order, then the composite state.
	std::vector<uint8_t> SerializedState() const override
	{
		CompositeModuleState written = State;
		if (!written.ModulesDict)
		{
			written.ModulesDict.emplace();
		}
		for (const auto& [name, module] : Modules)
		{
			written.ModulesDict->Set(name, module->SerializedState());
		}
		return Serializer().Serialize(written);
	}

	/// The composite's copy and every sub-module's, so a failed command puts all of them back.
	void SaveSnapshot() override
	{
		SharedLogicModule::SaveSnapshot();
		for (auto& [name, module] : Modules)
		{
			module->SaveSnapshot();
		}
	}
	void RestoreSnapshot() override
	{
		SharedLogicModule::RestoreSnapshot();
		for (auto& [name, module] : Modules)
		{
			module->RestoreSnapshot();
		}
	}

private:
	S::ModulesMap& Datas()
	{
		if (!State.ModulesDict)
		{
			State.ModulesDict.emplace();
		}
		return *State.ModulesDict;
	}

	SharedLogicBase::ModuleContext context;
};

} // namespace TavrikLib::SharedLogic::Modules
