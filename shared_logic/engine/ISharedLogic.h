#pragma once

#include "platform/runtime/Guid.h"
#include "platform/runtime/Ticks.h"
#include "platform/runtime/TypeId.h"
#include "shared_logic/engine/Command.h"
#include "shared_logic/engine/ModuleType.h"
#include "shared_logic/engine/ScheduledAction.h"

#include <any>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace TavrikLib::UniversalSerializer
{
class ISerializer;
}

namespace TavrikLib::SharedLogicBase
{

class ISharedLogicModule;

/// The serialised profile and its control hash, taken together.
struct SerializedStateAndHash
{
	std::vector<uint8_t> Bytes;
	int32_t Hash = 0;
};

/// The shared-logic engine as the command processor, the profile viewer and the modules see it. Main thread only.
class ISharedLogic
{
public:
	virtual ~ISharedLogic() = default;

	/// The control hash of the current profile (every module's state written first).
	virtual int32_t GetStateControlHash() = 0;
	/// Writes every module's state into the profile and returns the serialised profile.
	virtual std::vector<uint8_t> SerializedState() = 0;
	/// SerializedState and GetStateControlHash of the same state, with every module's state written only once.
	virtual SerializedStateAndHash SerializedStateWithHash() = 0;
	/// Replays commands in order; throws SharedLogicException WRONG_COMMANDS_ORDER when serials do not run on by one
	/// (the commands before the misplaced one stay applied).
	virtual void ApplyCommands(std::span<const Command> commands) = 0;
	/// Indented JSON {"header": the profile, "modules": {module name: its state}}, modules in list order.
	virtual std::string StateInJson() = 0;
	/// "{\r\n" + one "\"S.<record>\" : <record as compact JSON>" per command, joined by ",\r\n", + "\r\n}"; the empty
	/// string for no commands. Throws for an undecodable envelope or record and for an id without a row.
	virtual std::string CommandsInJson(std::span<const Command> commands) const = 0;
	/// Applies one command; returns the command method's result (empty for none, and for a skipped or unknown
	/// command). Throws SharedLogicException LOST_COMMANDS on a serial gap, and whatever the command throws after
	/// its module states were restored.
	virtual std::any Process(const Command& command) = 0;
	/// Process without copying the module states first: when the command throws, its scheduled events and ordered
	/// actions are dropped as by Process but the states stay as it left them. For a caller that keeps one copy
	/// (KeepModuleStates) over several commands.
	virtual std::any ProcessWithoutCopy(const Command& command) = 0;
	/// Copies every module's state (only what changed since the last copy); RestoreModuleStates puts the copy
	/// back. Process makes its own copy in the same place.
	virtual void KeepModuleStates() = 0;
	virtual void RestoreModuleStates() = 0;

	/// Serial number of the last applied command (0 in a new profile).
	virtual int32_t CommandSerialNumber() const = 0;
	virtual void SetCommandSerialNumber(int32_t value) = 0;
	virtual uint32_t SharedLogicVersion() const = 0;
	virtual void SetSharedLogicVersion(uint32_t value) = 0;
	/// The time of the command being processed (after it, of the last one processed). The modules' only clock.
	virtual platform::runtime::DateTime CommandTimestamp() const = 0;
	virtual void SetCommandTimestamp(platform::runtime::DateTime value) = 0;
	/// The GUID of the profile's UserId; the empty GUID when the profile holds no valid 16 bytes.
	virtual platform::runtime::Guid PlayerId() const = 0;
	virtual void SetPlayerId(const platform::runtime::Guid& value) = 0;
	/// The empty string.
	virtual std::string PlayerName() const = 0;
	/// "Not implemented", whatever the format.
	virtual std::string GetHumanReadableInfo(const std::string& format) const = 0;

	/// Hands message to the engine's log handlers.
	virtual void Log(const std::string& message) = 0;
	/// The delivery hook of the module events (invoked by the command processor after each successful command).
	virtual Event<>& OnExecuteScheduled() = 0;
	/// Drains the ordered-action queue.
	virtual void ExecuteOrderedScheduledActions() = 0;

	/// The module list in engine order.
	virtual std::span<const ModuleType> SerializableModules() const = 0;
	/// The serializer of envelopes, records, module states and the profile.
	virtual const UniversalSerializer::ISerializer& Serializer() const = 0;
	/// Whether development commands run and the meta module's debug commands change state.
	virtual bool IsDebug() const = 0;

	/// The service or module of type T: a service registered under exactly T, else the module that is a T (modules
	/// are found also under their base classes); nullptr when none.
	template <class T>
	T* GetModule()
	{
		if (void* service = FindService(platform::runtime::TypeId::Of<T>()))
		{
			return static_cast<T*>(service);
		}
		return static_cast<T*>(FindModule(platform::runtime::TypeId::Of<T>(),
		                                  [](ISharedLogicModule* module) -> void* { return dynamic_cast<T*>(module); }));
	}

protected:
	/// A service registered under exactly this type; nullptr when none.
	virtual void* FindService(platform::runtime::TypeId type) const = 0;
	/// The first module in module-list order that `cast` turns into a T* (as a void*), or nullptr; `type` is T's id,
	/// under which the answer may be remembered.
	virtual void* FindModule(platform::runtime::TypeId type, void* (*cast)(ISharedLogicModule*)) const = 0;
};

} // namespace TavrikLib::SharedLogicBase
