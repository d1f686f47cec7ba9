#include "servers/backend/internal/BatchVerifier.h"

#include "servers/backend/internal/CommandTimeCheck.h"

#include <exception>

namespace servers::backend::internal
{

namespace
{

using TavrikLib::SharedLogicBase::Command;

BatchVerdict Refuse(S::ResponseCode code, std::string detail)
{
	return {BatchVerdict::Kind::Refuse, code, std::move(detail)};
}

std::string SerialText(const Command& command)
{
	return "command #" + std::to_string(command.SerialNumber);
}

} // namespace

BatchVerdict CheckBatch(TavrikLib::SharedLogicBase::ISharedLogic& core, std::span<const Command> commands,
                        int32_t clientHash, const BatchLimits& limits)
{
	const int32_t applied = core.CommandSerialNumber();
	if (commands.front().SerialNumber <= applied)
	{
		if (commands.back().SerialNumber == applied && core.GetStateControlHash() == clientHash)
		{
			return {BatchVerdict::Kind::AlreadyApplied, S::ResponseCode::OK, {}};
		}
		return Refuse(S::ResponseCode::WRONG_COMMAND_ORDER, SerialText(commands.front()) +
		                                                        " was applied already (last applied #" +
		                                                        std::to_string(applied) + ")");
	}
	const int64_t latest = limits.Now.Ticks() + limits.Tolerance.Ticks();
	int64_t previous = limits.PreviousTimestamp;
	int64_t expected = static_cast<int64_t>(applied) + 1;
	for (const Command& command : commands)
	{
		if (command.SerialNumber != expected)
		{
			return command.SerialNumber > expected
			           ? Refuse(S::ResponseCode::LOST_COMMANDS,
			                    "commands #" + std::to_string(expected) + " to #" +
			                        std::to_string(static_cast<int64_t>(command.SerialNumber) - 1) + " are missing")
			           : Refuse(S::ResponseCode::WRONG_COMMAND_ORDER,
			                    SerialText(command) + " follows #" + std::to_string(expected - 1));
		}
		if (command.Timestamp > latest)
		{
			return Refuse(S::ResponseCode::WRONG_REQUEST_DATA, SerialText(command) + " is stamped in the future");
		}
		if (command.Timestamp < previous)
		{
			return Refuse(S::ResponseCode::WRONG_REQUEST_DATA,
			              SerialText(command) + " is stamped before the previous command");
		}
		if (const std::optional<int64_t> argument = ArgumentTimestamp(command))
		{
			if (*argument > command.Timestamp || *argument < command.Timestamp - limits.ArgumentWindow.Ticks())
			{
				return Refuse(S::ResponseCode::WRONG_REQUEST_DATA,
				              SerialText(command) + " carries a time outside its own timestamp's window");
			}
		}
		previous = command.Timestamp;
		++expected;
	}
	return {BatchVerdict::Kind::Apply, S::ResponseCode::OK, {}};
}

int64_t ReplayBatch(TavrikLib::SharedLogicBase::ISharedLogic& core, std::span<const Command> commands,
                    std::string& failures)
{
	for (const Command& command : commands)
	{
		try
		{
			core.Process(command);
		}
		catch (const std::exception& error)
		{
			failures += "#" + std::to_string(command.SerialNumber) + ": " + error.what() + "\n";
			continue;
		}
		core.OnExecuteScheduled().Raise();
		core.ExecuteOrderedScheduledActions();
	}
	return commands.back().Timestamp;
}

} // namespace servers::backend::internal
