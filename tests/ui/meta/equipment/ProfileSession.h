#pragma once

#include "shared_logic/engine/Command.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/core/CommandRecordId.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shell/core/Container.h"

#include <any>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok::UI::testing
{

namespace Modules = TavrikLib::SharedLogic::Modules;

/// A new player's profile on the shipped definitions, executing the command facade as the client's processor
/// does (the command, then its events) and keeping every command sent. One at a time per process.
class ProfileSession final : public SharedLogicCommand::ICommandExecutor
{
public:
	/// patch (may be empty) changes the shipped definitions before the core takes them.
	explicit ProfileSession(const std::function<void(Zarnok::Definitions&)>& patch = {})
		: core(std::make_shared<TavrikLib::SharedLogic::SharedLogicCore>(Profile(), ShippedDefinitions(patch),
	                                                                      TavrikLib::SharedLogicBase::EngineOptions{true}))
	{
		core->OnExecuteScheduled().Raise();
		SharedLogicCommand::SetCommandExecutor(this);
	}
	~ProfileSession() override { SharedLogicCommand::SetCommandExecutor(nullptr); }
	ProfileSession(const ProfileSession&) = delete;
	ProfileSession& operator=(const ProfileSession&) = delete;

	/// The modules and the definitions, as the start-up registers them.
	void Register(DependencyInjectionCore::Container& container) const
	{
		core->RegisterModulesInContainer(container, core);
		container.RegisterInstance<Zarnok::Definitions>(std::shared_ptr<Zarnok::Definitions>(
			core, const_cast<Zarnok::Definitions*>(&core->Defs())));
	}

	std::any ExecuteCommand(std::vector<uint8_t> commandData) override
	{
		TavrikLib::SharedLogicBase::Command command;
		command.Timestamp = 639028512000000000 + static_cast<int64_t>(sent.size()) * 10'000'000;
		command.SerialNumber = core->CommandSerialNumber() + 1;
		command.SerializedCommandData = commandData;
		sent.push_back(std::move(commandData));
		std::any result = core->Process(command);
		core->OnExecuteScheduled().Raise();
		core->ExecuteOrderedScheduledActions();
		return result;
	}

	/// The commands of record type R sent since the last Clear, in order.
	template <class R>
	std::vector<R> Sent() const
	{
		const auto& serializer = TavrikLib::UniversalSerializer::Serializer::Implementation();
		std::vector<R> records;
		for (const std::vector<uint8_t>& bytes : sent)
		{
			const auto container = serializer->Deserialize<S::CommandContainer>(bytes);
			if (container.CommandId == TavrikLib::SharedLogicBase::CommandIdOf<R>())
			{
				records.push_back(serializer->Deserialize<R>(container.CommandData.value_or(std::vector<uint8_t>{})));
			}
		}
		return records;
	}
	std::size_t SentCount() const { return sent.size(); }
	void Clear() { sent.clear(); }

	/// Gives count items of the definition through items routing.
	static void Give(const char* itemId, int32_t count)
	{
		SharedLogicCommand::ItemsRoutingModule::TryAddItem(Modules::ItemData{itemId, count});
	}

	Modules::EquipmentModule& Equipment() const { return *core->GetModule<Modules::EquipmentModule>(); }
	const Zarnok::Definitions& Defs() const { return core->Defs(); }
	/// The allocated id of the newest owned equipment or module of the definition; empty when none.
	std::string Newest(const std::string& defId) const
	{
		std::string found;
		for (const auto* state : Equipment().OwnedEquipmentStates_UNSAFE())
		{
			found = state->DefId == defId ? state->AllocatedId.value_or("") : found;
		}
		for (const auto* state : Equipment().OwnedModulesStates_UNSAFE())
		{
			found = state->DefId == defId ? state->AllocatedId.value_or("") : found;
		}
		return found;
	}

private:
	static S::UserProfile Profile()
	{
		S::UserProfile profile;
		std::vector<uint8_t> id{0x45, 0x51, 0x55, 0x49};
		for (uint8_t index = 0; index < 12; ++index)
		{
			id.push_back(index);
		}
		profile.UserId = id;
		return profile;
	}
	static Zarnok::Definitions ShippedDefinitions(const std::function<void(Zarnok::Definitions&)>& patch)
	{
		const char* root = std::getenv("ZARNOK_SOURCE_DIR");
		Zarnok::Definitions defs = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(
			std::filesystem::path(root != nullptr ? root : ".") / "data" / "Definitions");
		if (patch)
		{
			patch(defs);
			defs.OnAfterDeserialize();
		}
		return defs;
	}

	std::shared_ptr<TavrikLib::SharedLogic::SharedLogicCore> core;
	std::vector<std::vector<uint8_t>> sent;
};

} // namespace Zarnok::UI::testing
