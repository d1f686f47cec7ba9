/*
 * Decides whether a client's batch of commands may run, and runs it on the player's core.
 * CheckBatch comes first and ends in one of three verdicts; ReplayBatch then changes the core and
 * tests no serials or times itself. Both read the batch's first or last element, so it must hold
 * at least one command. A command that throws does not end the replay: its text is collected and
 * the commands after it still run.
 */
#include "servers/backend/internal/BatchVerifier.h"

#include "servers/backend/internal/CommandTimeCheck.h"

#include <exception>

namespace servers::backend::internal
{

namespace
{

using TavrikLib::SharedLogicBase::Command;
using TavrikLib::SharedLogicBase::ISharedLogic;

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
		// Only the last serial and the hash decide here. With 7 applied, a batch of 5 to 7 with
		// the core's hash counts as a retry, while 5 to 8 is refused although 8 is new.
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
	// 64 bits keep the sum from overflowing when applied is the largest int32_t.
	int64_t expected = static_cast<int64_t>(applied) + 1;
	for (const Command& command : commands)
	{
		// With 7 applied, a batch starting at 9 reports "commands #8 to #8 are missing"; in 8, 9,
		// 9 the last one reports "command #9 follows #9".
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
		// Equal timestamps pass, so several commands may share one tick.
		if (command.Timestamp < previous)
		{
			return Refuse(S::ResponseCode::WRONG_REQUEST_DATA,
			              SerialText(command) + " is stamped before the previous command");
		}
		if (const std::optional<int64_t> argument = ArgumentTimestamp(command))
		{
			// Both ends of the window are allowed: with timestamp 100 and a window of 10 ticks,
			// arguments from 90 to 100 pass.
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

namespace
{

/// One command as the client's processor runs it, on its own copy of the states.
void ApplyOnCopy(ISharedLogic& core, const Command& command, std::string& failures)
{
	try
	{
		core.Process(command);
	}
	catch (const std::exception& error)
	{
		failures += "#" + std::to_string(command.SerialNumber) + ": " + error.what() + "\n";
		return;
	}
	// These two steps and their order must stay the same as in ApplyWithoutCopies, or the outcome
	// would depend on which path ran the command.
	core.OnExecuteScheduled().Raise();
	core.ExecuteOrderedScheduledActions();
}

/// Applies commands in order without copying the states until one throws; how many were applied.
std::size_t ApplyWithoutCopies(ISharedLogic& core, std::span<const Command> commands)
{
	for (std::size_t index = 0; index < commands.size(); ++index)
	{
		try
		{
			core.ProcessWithoutCopy(commands[index]);
		}
		catch (const std::exception&)
		{
			// The states may hold part of this command's changes now; the caller must go back to
			// its kept copy before using them.
			return index;
		}
		core.OnExecuteScheduled().Raise();
		core.ExecuteOrderedScheduledActions();
	}
	return commands.size();
}

} // namespace

int64_t ReplayBatch(ISharedLogic& core, std::span<const Command> commands, std::string& failures)
{
	// One copy of the states serves every command up to the first that throws; then the replay goes back to the copy
	// and runs the commands up to that one again, each on its own copy, and goes on from the next.
	std::size_t next = 0;
	while (next < commands.size())
	{
		const int32_t serial = core.CommandSerialNumber();
		core.KeepModuleStates();
		const std::size_t failed = next + ApplyWithoutCopies(core, commands.subspan(next));
		if (failed == commands.size())
		{
			break;
		}
		core.RestoreModuleStates();
		// The serial goes back together with the states, so the second run starts from the same
		// number as the first.
		core.SetCommandSerialNumber(serial);
		// With five commands and index 2 throwing, 0, 1 and 2 run again here and next becomes 3;
		// the outer loop then keeps a new copy for 3 and 4. The failure text is written only in
		// this second run.
		for (; next <= failed; ++next)
		{
			ApplyOnCopy(core, commands[next], failures);
		}
	}
	return commands.back().Timestamp;
}

} // namespace servers::backend::internal
