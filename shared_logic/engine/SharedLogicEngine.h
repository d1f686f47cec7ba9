#pragma once

#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/CommandTable.h"
#include "shared_logic/engine/ISharedLogic.h"
#include "shared_logic/engine/OrderedScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/SharedLogicSettings.h"
#include "shared_logic/engine/UserProfile.h"

#include <memory>
#include <string>
#include <vector>

namespace DependencyInjectionCore
{
class Container;
}

namespace TavrikLib::SharedLogicBase
{

/// Switches of one engine that client and backend must set alike.
struct EngineOptions
{
	/// Development commands run only when true; otherwise they are handled as unknown ids.
	bool AllowDevelopmentCommands = SharedLogicSettings::IsDebug;
};

/// A service the engine offers to its modules through GetModule (the definitions, for example).
struct EngineService
{
	platform::runtime::TypeId Type;
	void* Object = nullptr;
};

/// The command engine over one player profile, which it owns and changes only through commands.
///
/// Construction: the module list (SerializableModules of the candidates) is created in order, each module from a
/// ModuleContext (a module constructor that throws fails the construction after logging "Can't create module
/// instance of type <full name>, exception: <what>"); then OnDependenciesResolved in list order; then, by
/// MakeDefaultStatePriority (highest first, ties in list order), each module decodes its entry of the module map or
/// makes its default state. A profile without a module map loads as a new one.
///
/// Commands are transactional: when the dispatched method throws, every module's state is put back as it was
/// before the command and the event calls the command scheduled are dropped; its serial number stays used.
class SharedLogicEngine : public ISharedLogic, public IScheduledActionCaller
{
public:
	/// Throws what a module constructor or a state decoder throws.
	SharedLogicEngine(S::UserProfile profile, std::span<const ModuleType> moduleCandidates,
	                  const CommandTable& commands, EngineOptions options, std::span<const EngineService> services);
	~SharedLogicEngine() override;
	SharedLogicEngine(const SharedLogicEngine&) = delete;
	SharedLogicEngine& operator=(const SharedLogicEngine&) = delete;

	/// Raised by Log with each message; AttachEngineLog adds the "SL: " handler.
	Event<const std::string&> OnLogMessage;
	/// Adds a handler to OnLogMessage writing "SL: " + message to the engine log at info level.
	void AttachEngineLog();

	int32_t GetStateControlHash() override;
	std::vector<uint8_t> SerializedState() override;
	SerializedStateAndHash SerializedStateWithHash() override;
	void ApplyCommands(std::span<const Command> commands) override;
	std::any Process(const Command& command) override;
	std::any ProcessWithoutCopy(const Command& command) override;
	void KeepModuleStates() override;
	void RestoreModuleStates() override;
	std::string StateInJson() override;
	std::string CommandsInJson(std::span<const Command> commandList) const override;

	int32_t CommandSerialNumber() const override { return profile.CommandSerialNumber; }
	void SetCommandSerialNumber(int32_t value) override { profile.CommandSerialNumber = value; }
	uint32_t SharedLogicVersion() const override { return profile.SharedLogicVersion; }
	void SetSharedLogicVersion(uint32_t value) override { profile.SharedLogicVersion = value; }
	platform::runtime::DateTime CommandTimestamp() const override { return commandTimestamp; }
	void SetCommandTimestamp(platform::runtime::DateTime value) override { commandTimestamp = value; }
	platform::runtime::Guid PlayerId() const override;
	void SetPlayerId(const platform::runtime::Guid& value) override;
	std::string PlayerName() const override { return {}; }
	std::string GetHumanReadableInfo(const std::string& format) const override;

	void Log(const std::string& message) override { OnLogMessage.Raise(message); }
	Event<>& OnExecuteScheduled() override { return executeScheduled; }
	Event<>& OnDiscardScheduled() override { return discardScheduled; }
	void ExecuteOrderedScheduledActions() override { orderedCaller.Execute(); }

	std::span<const ModuleType> SerializableModules() const override { return moduleTypes; }
	const UniversalSerializer::ISerializer& Serializer() const override { return *serializer; }
	bool IsDebug() const override { return options.AllowDevelopmentCommands; }

	/// The profile as last written (module states are written into it by SerializedState).
	const S::UserProfile& Profile() const { return profile; }
	/// The fixed table of dispatchable commands.
	const CommandTable& Commands() const { return commands; }

	/// For every module of the module list, registers in `container` a factory under exactly the module's type (no
	/// name, no base types) that hands out this engine's instance. What it hands out shares ownership with `owner`
	/// (whoever keeps this engine alive); once the owner is gone it hands out none.
	void RegisterModulesInContainer(DependencyInjectionCore::Container& container,
	                                const std::shared_ptr<const void>& owner) const;

protected:
	/// Runs the command the envelope names and returns its result. Here: the table's row, or InvalidCommandError
	/// "Wrong command id. dump=<envelope as JSON>" for an id without a row, and for a development command that this
	/// engine does not allow.
	virtual std::any ProcessAutoCommand(const S::CommandContainer& envelope);
	/// The row's call on this engine.
	std::any Invoke(const CommandRow& row, const S::CommandContainer& envelope);

	void* FindService(platform::runtime::TypeId type) const override;
	void* FindModule(platform::runtime::TypeId type, void* (*cast)(ISharedLogicModule*)) const override;

private:
	void CreateModules();
	void LoadStates();
	/// Writes every module's state into the profile's module map.
	void WriteModuleStates();
	std::string CommandTypeName(int32_t commandId) const;
	/// Process, copying the module states first when `copyStates`.
	std::any Run(const Command& command, bool copyStates);

	S::UserProfile profile;
	std::vector<ModuleType> moduleTypes;
	const CommandTable& commands;
	EngineOptions options;
	std::vector<EngineService> services;
	std::shared_ptr<const UniversalSerializer::ISerializer> serializer;
	OrderedScheduledActionCaller orderedCaller;
	Event<> executeScheduled;
	Event<> discardScheduled;
	platform::runtime::DateTime commandTimestamp;
	std::vector<std::unique_ptr<ISharedLogicModule>> modules;
	std::vector<ISharedLogicModule*> moduleView;
	std::vector<uint8_t> hashScratch;
	/// The modules FindModule found, by type: modules are only ever added after the ones found.
	mutable std::vector<std::pair<platform::runtime::TypeId, void*>> foundModules;
};

} // namespace TavrikLib::SharedLogicBase
