#pragma once

#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/core/CommandRecordId.h"
#include "shared_logic/modules/CommandList.h"
#include "shared_logic/modules/CommandRecords.h"

#include <any>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

/// The command facade: SharedLogicCommand::<Module>::<Command>(members...) for every command of the command list.
/// Each call fills the record S::<Module>_<Command> from its arguments (the record's members, in order), wraps it
/// in a CommandContainer with the record's id, serialises both with the process-wide serializer and hands the bytes
/// to the command executor (the command processor). Only ZarnokPremiumShopModule::Buy returns a value: its bool,
/// false when the executor refused the command. Whatever the executor throws reaches the caller. Main thread only.
namespace SharedLogicCommand
{

/// What executes the facade's commands: the client's command processor, or a test's direct executor.
class ICommandExecutor
{
public:
	virtual ~ICommandExecutor() = default;
	/// Executes one serialised CommandContainer; returns the command's result, empty when none or refused.
	virtual std::any ExecuteCommand(std::vector<uint8_t> commandData) = 0;
};

/// Sets an executor that takes the place of the root container's (for code that runs commands without the client's
/// start-up; borrowed: it must outlive its use; nullptr unsets it).
void SetCommandExecutor(ICommandExecutor* executor);
/// The executor set, else the ICommandExecutor of the root container (the client's CommandProcessor), resolved on
/// first use and again once the one resolved was destroyed; nullptr when there is none.
ICommandExecutor* CommandExecutor();

/// The serialised container of a record, as the facade sends it.
template <class R>
std::vector<uint8_t> PackCommand(const R& record)
{
	const auto& serializer = TavrikLib::UniversalSerializer::Serializer::Implementation();
	S::CommandContainer container;
	container.CommandId = TavrikLib::SharedLogicBase::CommandIdOf<R>();
	container.CommandData = serializer->Serialize(record);
	return serializer->Serialize(container);
}

/// Sends one record to the executor. Throws std::logic_error when there is none.
template <class R>
typename S::CommandResult<R>::Type Issue(const R& record)
{
	using Result = typename S::CommandResult<R>::Type;
	ICommandExecutor* executor = CommandExecutor();
	if (executor == nullptr)
	{
		throw std::logic_error("SharedLogicCommand: no command executor is set or registered");
	}
	std::any result = executor->ExecuteCommand(PackCommand(record));
	if constexpr (!std::is_void_v<Result>)
	{
		const Result* value = std::any_cast<Result>(&result);
		return value != nullptr ? *value : Result{};
	}
}

#define ZARNOK_FACADE_MODULE(Module, commands)                                                                         \
	namespace Module                                                                                                   \
	{                                                                                                                  \
	commands                                                                                                           \
	}
#define ZARNOK_FACADE_COMMAND(Module, Command)                                                                         \
	template <class... Members>                                                                                        \
	auto Command(Members&&... members)                                                                                 \
	{                                                                                                                  \
		return Issue(S::Module##_##Command{std::forward<Members>(members)...});                                        \
	}

ZARNOK_SHARED_LOGIC_COMMANDS(ZARNOK_FACADE_MODULE, ZARNOK_FACADE_COMMAND)

#undef ZARNOK_FACADE_MODULE
#undef ZARNOK_FACADE_COMMAND

} // namespace SharedLogicCommand
