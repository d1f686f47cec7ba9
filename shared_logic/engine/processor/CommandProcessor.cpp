/*
 * Runs commands through the shared logic, buffers those that succeed in memory and moves them in
 * batches to storage and the server. A command goes from ExecuteCommand into ramBuffer;
 * SyncCommands, when due, writes the buffer with a state hash to the command log and sends a
 * batch, and the server's confirmation removes that batch from the log. confirmedSerial and
 * inFlightSerial mark the stored commands that need no sending. In local state the profile alone
 * is saved. A critical error leaves the Ready state, after which no command is executed and no
 * sync starts.
 */
#include "shared_logic/engine/processor/CommandProcessor.h"

#include "backend/client/ITimeProvider.h"
#include "backend/client/RequestQueue.h"
#include "backend/client/RequestQueueEventProcessor.h"
#include "backend/client/ServerLog.h"
#include "backend/protocol/Request.h"
#include "backend/storage/IStorage.h"
#include "libs/utils/D.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/runtime/Clock.h"
#include "shared_logic/engine/ISharedLogic.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/SharedLogicException.h"
#include "shared_logic/engine/UserProfile.h"
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace TavrikLib::SharedLogic
{
namespace
{

using Backend::ServerLogLevel;
using platform::core::Log;
using SharedLogicBase::Command;
using SharedLogicBase::CommandBatch;

constexpr const char* StoragePrefix = "Something went really wrong during operating with storage: ";

// The two overloads let JoinSerials take lists of plain commands as well as the optional ones a
// batch holds.
const Command& Held(const Command& command)
{
	return command;
}

/// The processor's batches hold only commands it made, never a null one.
const Command& Held(const std::optional<Command>& command)
{
	return command.value();
}

template <class Commands>
std::string JoinSerials(const Commands& commands)
{
	std::string text;
	for (const auto& command : commands)
	{
		text += (text.empty() ? "" : ", ") + std::to_string(Held(command).SerialNumber);
	}
	return text;
}

// These replies make OnFailedRequest try to replace the local save with the server's profile and
// block the processor until the game restarts.
bool ReplacesProfile(S::ResponseCode code)
{
	return code == S::ResponseCode::HASH_CHECK_FAILED || code == S::ResponseCode::LOST_COMMANDS ||
	       code == S::ResponseCode::WRONG_SESSION;
}

// Hash and versions are left behind because a batch carries them once for all its commands.
Command FromStored(const SaveSystem::Command& stored)
{
	return Command{stored.Timestamp, stored.SerialNumber, stored.SerializedCommandData};
}

// Call it only while an exception is being handled: a bare throw without one ends the process
// through std::terminate.
std::string DescribeCurrentException()
{
	try
	{
		throw;
	}
	catch (const std::exception& error)
	{
		return error.what();
	}
	catch (...)
	{
		return "unknown exception";
	}
}

} // namespace

CommandProcessor::CommandProcessor(CommandProcessorSettings processorSettings,
                                   CommandProcessorServices processorServices)
	: settings(processorSettings)
	, services(processorServices)
{
	D::Assert(services.SharedLogic != nullptr && services.Storage != nullptr && services.RealTime != nullptr &&
	              services.DeviceClock != nullptr,
	          "CommandProcessor: the shared logic, the storage and both clocks are required");
	if (settings.CommandsBatchSize < 1)
	{
		Log::Warning("CommandProcessor: CommandsBatchSize " + std::to_string(settings.CommandsBatchSize) +
		             " is below 1; 1 is used");
		settings.CommandsBatchSize = 1;
	}
	// The negated comparison also catches NaN, for which every ordered comparison is false.
	if (!(settings.CommandsSyncTimeout >= 0.0f) || !std::isfinite(settings.CommandsSyncTimeout))
	{
		Log::Warning("CommandProcessor: CommandsSyncTimeout is not a finite number of seconds >= 0; 0 is used");
		settings.CommandsSyncTimeout = 0.0f;
	}
	startNanoseconds = services.RealTime->Nanoseconds();
	// Errors thrown by event handlers end up in the log through this sink instead of reaching the
	// code that raised the event.
	handlerErrorSink =
		platform::runtime::ExceptionSink::FromCallable([this](std::exception_ptr error) { ReportHandlerError(error); });
	if (services.SharedTime == nullptr)
	{
		Log::Warning("CommandProcessor: shared time is null - user can cheat with time");
	}
	if (services.RequestQueue == nullptr)
	{
		Log::Warning("CommandProcessor: _requestQueue is null, user progress won't be sent to server");
	}
	else
	{
		failedHandler = platform::runtime::BindMethod<&CommandProcessor::OnFailedRequest>(this);
		services.RequestQueue->OnFailed.Add(failedHandler);
	}
	// This comes last because the replay can stop the processor and run scheduled handlers, which
	// need the sink and services prepared above.
	if (!IsLocalState())
	{
		ResumeStoredLog();
	}
}

CommandProcessor::~CommandProcessor()
{
	if (services.RequestQueue == nullptr)
	{
		return;
	}
	services.RequestQueue->OnFailed.Remove(failedHandler);
	// The completion points at this object. The batch is in the command log and goes out again in the next run.
	if (HasBatchInFlight())
	{
		services.RequestQueue->CancelRequest(syncRequest);
	}
}

std::any CommandProcessor::ExecuteCommand(std::vector<uint8_t> commandData)
{
	return ExecuteCommandThen(std::move(commandData), {});
}

// Gives the command the next serial, processes it, appends it to the buffer and then runs the
// follow-up work. An empty result comes back when the processor is not Ready, the request queue is
// frozen or the previous version group cannot be written. A failing command leaves through
// FailCommand, which throws.
std::any CommandProcessor::ExecuteCommandThen(std::vector<uint8_t> commandData,
                                              const std::function<void()>& onProcessingFinished)
{
	if (state != CommandProcessorState::Ready)
	{
		return {};
	}
	if (services.RequestQueue != nullptr && services.RequestQueue->IsFrozen())
	{
		// Stopping first does not prevent the save: SaveBufferedCommands refuses only the
		// BlockedUntilGameRestart state, so commands already applied still reach the storage.
		Stop(std::string(SharedLogicBase::CriticalErrorPrefix) + "request queue is frozen");
		SaveBufferedCommands();
		return {};
	}
	// Catches a command started from inside Process or from an OnCommandProcessed handler, which
	// would take its serial while another command is still unfinished.
	if (commandInProgress)
	{
		throw std::logic_error(NestedCommandMessage);
	}
	// A change of versions starts a new group in the log, so that the old group ends with its own hash.
	const bool versionsChanged = ramBuffer.SharedLogicCrc != settings.SharedLogicCrc ||
	                             ramBuffer.DefinitionsVersion != DefinitionsVersionInForce();
	if (!IsLocalState() && versionsChanged && !ramBuffer.commandsList->empty() && !WriteBufferToLog())
	{
		return {};
	}
	SharedLogicBase::ISharedLogic& logic = *services.SharedLogic;
	commandInProgress = true;
	Command command{CommandTimestamp(), logic.CommandSerialNumber() + 1, std::move(commandData)};
	std::any result;
	try
	{
		result = logic.Process(command);
	}
	catch (const std::exception& error)
	{
		FailCommand(error, command.SerialNumber);
	}
	catch (...)
	{
		FailCommand(std::runtime_error("unknown exception"), command.SerialNumber);
	}
	// Reached only on success, so a failed command neither moves the last timestamp nor enters the
	// buffer.
	lastTimestamp = command.Timestamp;
	ramBuffer.commandsList->push_back(std::move(command));
	// The versions belong to the buffer as a whole, not to single commands, which is why a change
	// of versions writes the old buffer out first.
	ramBuffer.SharedLogicCrc = settings.SharedLogicCrc;
	ramBuffer.DefinitionsVersion = DefinitionsVersionInForce();
	OnCommandProcessed.RaiseIsolated(handlerErrorSink);
	// Cleared before the follow-up work, so scheduled actions and the callback may execute
	// commands of their own.
	commandInProgress = false;
	RunAfterCommand(onProcessingFinished);
	return result;
}

void CommandProcessor::RunAfterCommand(const std::function<void()>& onProcessingFinished)
{
	// The command is applied and will be sent: a failing handler is logged and the pass goes on.
	services.SharedLogic->OnExecuteScheduled().RaiseIsolated(handlerErrorSink);
	try
	{
		services.SharedLogic->ExecuteOrderedScheduledActions();
	}
	catch (...)
	{
		ReportHandlerError(std::current_exception());
	}
	if (onProcessingFinished)
	{
		try
		{
			onProcessingFinished();
		}
		catch (...)
		{
			ReportHandlerError(std::current_exception());
		}
	}
	// This only attempts a sync after each command; SyncCommands still applies its timeout and
	// batch size.
	if (settings.DontPackMultipleCommands)
	{
		SyncCommands();
	}
}

// Must be called from a catch block, since throw_with_nested attaches the exception being handled
// to the CommandFailedError. If command 42 fails, the serial goes back to 41 and the next command
// would again be 42.
void CommandProcessor::FailCommand(const std::exception& error, int32_t serial)
{
	const std::string text = SharedLogicBase::CriticalErrorText(error, Log::CaptureStackTrace());
	// The engine restored the module states but used up the serial. The command is never saved or sent, so the
	// serial goes back and the log stays without a gap.
	services.SharedLogic->SetCommandSerialNumber(serial - 1);
	commandInProgress = false;
	Stop(text);
	// The buffer holds only earlier commands that succeeded, and these are still saved.
	SaveBufferedCommands();
	std::throw_with_nested(CommandFailedError(services.SharedLogic->PlayerId().ToString()));
}

// Does one sync step if it is due: a step needs the Ready state, permission, an elapsed timeout,
// and either a full buffer or stored commands that can be sent. Depending on the mode it then
// saves the profile, only writes the log, or writes and sends.
void CommandProcessor::SyncCommands()
{
	if (state != CommandProcessorState::Ready || !syncAllowed)
	{
		return;
	}
	if (!(TimeSinceLastSync() > static_cast<double>(settings.CommandsSyncTimeout)))
	{
		return;
	}
	// Without a request queue nothing can be sent: stored commands then wait for a run that has one.
	const bool canSend = !IsLocalState() && services.RequestQueue != nullptr;
	const bool bufferFull = ramBuffer.commandsList->size() >= static_cast<std::size_t>(settings.CommandsBatchSize);
	// With a batch size of 10 and 3 buffered commands nothing happens, unless the log holds unsent
	// commands and a request queue exists.
	if (!bufferFull && (!canSend || !HasUnsentStoredCommands()))
	{
		return;
	}
	// Set before the work starts, so a failed or postponed attempt also waits for the full
	// timeout.
	lastServerSyncTimestamp = Now();
	// Drops the state kept by an earlier write; only a write made during this step may supply the
	// bytes to send.
	writtenState.reset();
	if (IsLocalState())
	{
		SaveProfile();
		return;
	}
	if (!canSend)
	{
		WriteBufferToLog();
		return;
	}
	// In this mode the buffer goes to the log even while a batch is in flight; only the sending
	// waits for the answer.
	if (IsOfflineLog())
	{
		if (!ramBuffer.commandsList->empty() && !WriteBufferToLog())
		{
			return;
		}
		if (!HasBatchInFlight())
		{
			SendFromLog();
		}
		return;
	}
	// Outside the offline log mode the buffer stays in memory until the running batch has been
	// answered.
	if (HasBatchInFlight())
	{
		return;
	}
	// Direct mode. Commands left in the log (an earlier run, a refused batch) go first, from the log.
	const bool leftovers = HasUnsentStoredCommands();
	// A storage error in the check above stops the processor and returns false, which would
	// otherwise look like an empty log.
	if (state != CommandProcessorState::Ready)
	{
		return;
	}
	if (!leftovers)
	{
		SendFromMemory();
		return;
	}
	// The buffer is appended behind the leftovers before sending, so the commands leave in serial
	// order.
	if (ramBuffer.commandsList->empty() || WriteBufferToLog())
	{
		SendFromLog();
	}
}

// Returns true when there is nothing to save. In the BlockedUntilGameRestart state it writes
// nothing, because the local state would overwrite a server profile that has been stored.
bool CommandProcessor::SaveBufferedCommands()
{
	if (state == CommandProcessorState::BlockedUntilGameRestart || ramBuffer.commandsList->empty())
	{
		return true;
	}
	return IsLocalState() ? SaveProfile() : WriteBufferToLog();
}

void CommandProcessor::SetSyncAllowed(bool value)
{
	syncAllowed = value;
	if (value)
	{
		SyncCommands();
	}
}

bool CommandProcessor::HasBatchInFlight() const
{
	return syncRequest != nullptr && !syncRequest->Finished;
}

double CommandProcessor::TimeSinceLastSync() const
{
	return Now() - lastServerSyncTimestamp;
}

int64_t CommandProcessor::CommandTimestamp() const
{
	const int64_t now =
		services.SharedTime != nullptr ? services.SharedTime->Now().Ticks() : services.DeviceClock->UtcNow().Ticks();
	// Timestamps do not go backwards: if the last command had 1000 and the clock now says 900, the
	// new command gets 1000.
	return std::max(now, lastTimestamp);
}

// Storage errors are logged and not passed on, so the request is cancelled and the in-flight mark
// cleared even when the log could not be emptied.
void CommandProcessor::WipeCommandsLogAndRequestsInQueue()
{
	LogRemote(ServerLogLevel::Log, "CommandProcessor: WipeCommandsLogAndRequestsInQueue()");
	SaveSystem::IStorage& storage = *services.Storage;
	std::optional<int32_t> removed;
	try
	{
		removed = storage.RemoveCommandsRange(storage.FirstCommandSerial(), storage.LastCommandSerial());
	}
	catch (const std::exception& error)
	{
		Log::Exception(error, "CommandProcessor: wiping the command log");
	}
	if (!removed)
	{
		LogRemote(ServerLogLevel::Error, "CommandProcessor: the command log could not be wiped");
	}
	if (syncRequest != nullptr && services.RequestQueue != nullptr)
	{
		services.RequestQueue->CancelRequest(syncRequest);
	}
	syncRequest.reset();
	inFlightSerial = 0;
}

uint32_t CommandProcessor::DefinitionsVersionInForce() const
{
	return services.Definitions != nullptr ? static_cast<uint32_t>(services.Definitions->DefinitionsVersion())
	                                       : settings.DefinitionsVersion;
}

double CommandProcessor::Now() const
{
	return platform::core::NanosecondsToSeconds(services.RealTime->Nanoseconds() - startNanoseconds);
}

bool CommandProcessor::HasUnsentStoredCommands()
{
	try
	{
		// Serials up to the larger mark are confirmed or on their way. With 12 as the last stored,
		// 9 confirmed and 10 in flight, 11 and 12 are still unsent.
		return services.Storage->LastCommandSerial() > std::max(confirmedSerial, inFlightSerial);
	}
	catch (const std::exception& error)
	{
		Stop(StoragePrefix + std::string(error.what()));
		return false;
	}
}

bool CommandProcessor::SaveProfile()
{
	bool saved = false;
	try
	{
		saved = services.Storage->SetUserProfile(services.SharedLogic->SerializedState());
	}
	catch (const std::exception& error)
	{
		Log::Exception(error, "CommandProcessor: saving the profile");
	}
	if (!saved)
	{
		Stop(StoragePrefix + std::string("the profile was not stored"));
		return false;
	}
	// The saved state already contains the effects of these commands. After a failed save they
	// stay in the buffer.
	ramBuffer.commandsList->clear();
	OnSyncFinished.RaiseIsolated(handlerErrorSink);
	return true;
}

// Stores the buffered commands and the resulting profile in one transaction, so that log and
// profile do not drift apart. The first failure skips the remaining steps, rolls back, stops the
// processor and leaves the buffer as it was.
bool CommandProcessor::WriteBufferToLog(int32_t* storedHash)
{
	SaveSystem::IStorage& storage = *services.Storage;
	const std::vector<std::optional<Command>>& commands = *ramBuffer.commandsList;
	std::string failure;
	try
	{
		if (!storage.BeginTransaction())
		{
			failure = "the transaction could not begin";
		}
		SharedLogicBase::SerializedStateAndHash state = services.SharedLogic->SerializedStateWithHash();
		for (std::size_t index = 0; failure.empty() && index < commands.size(); ++index)
		{
			const Command& command = Held(commands[index]);
			SaveSystem::Command stored;
			stored.SerialNumber = command.SerialNumber;
			stored.SerializedCommandData = command.SerializedCommandData.value_or(std::vector<uint8_t>{});
			stored.SharedLogicCrc = ramBuffer.SharedLogicCrc;
			stored.DefinitionsVersion = ramBuffer.DefinitionsVersion;
			stored.Timestamp = command.Timestamp;
			// The hash describes the state after the whole buffer, so only the last command gets
			// it: of 5, 6 and 7 only 7 does. SendFromLog later looks for it at the end of a group.
			if (index + 1 == commands.size())
			{
				stored.Hash = state.Hash;
			}
			if (!storage.AddCommand(stored))
			{
				failure = "command #" + std::to_string(command.SerialNumber) + " was not stored";
			}
		}
		if (failure.empty() && !storage.SetUserProfile(state.Bytes))
		{
			failure = "the profile was not stored";
		}
		if (failure.empty() && !storage.Commit())
		{
			failure = "the commit failed";
		}
		if (failure.empty())
		{
			if (storedHash != nullptr)
			{
				*storedHash = state.Hash;
			}
			// Keeps the serialized state for TakeStateToSend. The move must come after the hash
			// and the bytes have been used above.
			writtenState = WrittenState{services.SharedLogic->CommandSerialNumber(), std::move(state)};
		}
	}
	catch (const std::exception& error)
	{
		failure = error.what();
	}
	if (!failure.empty())
	{
		storage.Rollback();
		Stop(StoragePrefix + failure + " " + Log::CaptureStackTrace());
		return false;
	}
	// Must precede the clear, because commands refers to the buffer's own list.
	LogRemote(ServerLogLevel::Log, "Commands written to disk: " + JoinSerials(commands));
	ramBuffer.commandsList->clear();
	OnSyncFinished.RaiseIsolated(handlerErrorSink);
	return true;
}

void CommandProcessor::SendFromMemory()
{
	CommandBatch batch = ramBuffer;
	// The hash travels in the request header; SendFromLog additionally sets it in the batch.
	batch.controlHash = 0;
	batch.IsEditor = false;
	// Written first, so that a batch lost in flight (quit, crash, refused reply) is sent again from the log.
	int32_t hash = 0;
	if (WriteBufferToLog(&hash))
	{
		SendCommandsToServer(batch, hash);
	}
}

// Sends the leading run of unconfirmed commands that share one pair of versions. If 5 and 6 have
// one checksum and 7 and 8 another, this batch holds 5 and 6 with the hash of 6, and the others
// wait for a later step.
void CommandProcessor::SendFromLog()
{
	SaveSystem::IStorage& storage = *services.Storage;
	std::vector<SaveSystem::Command> stored;
	try
	{
		// Skips confirmed commands whose removal failed: with 3 as the first stored and 7
		// confirmed, reading starts at 8.
		const int32_t first = std::max(storage.FirstCommandSerial(), confirmedSerial + 1);
		stored = storage.GetCommands(first, storage.LastCommandSerial());
	}
	catch (const std::exception& error)
	{
		Stop(StoragePrefix + std::string(error.what()));
		return;
	}
	CommandBatch batch;
	for (std::size_t index = 0; index < stored.size(); ++index)
	{
		const SaveSystem::Command& command = stored[index];
		if (index > 0)
		{
			const SaveSystem::Command& previous = stored[index - 1];
			if (command.SharedLogicCrc != previous.SharedLogicCrc ||
			    command.DefinitionsVersion != previous.DefinitionsVersion)
			{
				// The hash was stored with the last command of its group; without it the group has
				// no control hash to send, so the processor stops.
				if (!previous.Hash)
				{
					Stop("Command version changed, but I can't find command hash in prev command: #" +
					     std::to_string(index));
					return;
				}
				batch.controlHash = *previous.Hash;
				break;
			}
		}
		batch.SharedLogicCrc = command.SharedLogicCrc;
		batch.DefinitionsVersion = command.DefinitionsVersion;
		if (index + 1 == stored.size())
		{
			if (!command.Hash)
			{
				Stop("Can't find command hash in last command: #" + std::to_string(index));
				return;
			}
			batch.controlHash = *command.Hash;
		}
		batch.commandsList->push_back(FromStored(command));
	}
	LogRemote(ServerLogLevel::Log, "Commands read from disk: " + JoinSerials(*batch.commandsList));
	SendCommandsToServer(batch, batch.controlHash);
}

void CommandProcessor::SendCommandsToServer(const CommandBatch& batch, int32_t hash)
{
	const std::vector<std::optional<Command>>& commands = *batch.commandsList;
	if (commands.empty())
	{
		// Logged once, then not again until a batch with commands has come through here.
		if (!reportedNothingToSend)
		{
			LogRemote(ServerLogLevel::Log, "CommandProcessor: I don't have anything to send. Have you got some "
			                               "exceptions in read/write commands log?");
			reportedNothingToSend = true;
		}
		return;
	}
	if (services.RequestQueue == nullptr)
	{
		return;
	}
	reportedNothingToSend = false;
	S::Request header;
	header.ProcessCommandsBatchRequest =
		S::ProcessCommandsBatchRequest{hash, static_cast<int32_t>(commands.size()), services.SharedLogic->IsDebug()};
	// The serials are copied into the completion because it can run after the batch is gone.
	const int32_t first = Held(commands.front()).SerialNumber;
	const int32_t last = Held(commands.back()).SerialNumber;
	syncRequest = services.RequestQueue->SendRequest(
		BatchMethod, std::move(header),
		[this, first, last](const S::Response&, const S::DataCollection&) { OnBatchConfirmed(first, last); },
		services.SharedLogic->Serializer().Serialize(batch), TakeStateToSend(), false);
	// If the queue returned no request, nothing counts as in flight and the stored commands are
	// picked up again by a later step.
	inFlightSerial = syncRequest != nullptr ? last : 0;
}

// Reuses the state serialized by the last log write if no command has changed the serial since,
// which saves a second serialization. The kept state is given up either way, so it serves at most
// one request.
std::vector<uint8_t> CommandProcessor::TakeStateToSend()
{
	std::optional<WrittenState> written = std::exchange(writtenState, std::nullopt);
	if (written && written->Serial == services.SharedLogic->CommandSerialNumber())
	{
		return std::move(written->State.Bytes);
	}
	return services.SharedLogic->SerializedState();
}

void CommandProcessor::OnBatchConfirmed(int32_t firstSerial, int32_t lastSerial)
{
	// Recorded before the log is touched, so a failed removal cannot make HasUnsentStoredCommands
	// count these commands again.
	confirmedSerial = std::max(confirmedSerial, lastSerial);
	syncRequest.reset();
	inFlightSerial = 0;
	LogRemote(ServerLogLevel::Log,
	          "Commands sent to server: " + std::to_string(firstSerial) + ".." + std::to_string(lastSerial));
	SaveSystem::IStorage& storage = *services.Storage;
	std::optional<int32_t> removed;
	std::string reason = "the storage refused";
	try
	{
		// From the first stored one: confirmed commands whose removal failed earlier go too.
		removed = storage.RemoveCommandsRange(std::min(storage.FirstCommandSerial(), firstSerial), lastSerial);
	}
	catch (const std::exception& error)
	{
		reason = error.what();
	}
	if (!removed)
	{
		// They stay in the log but are not sent again in this run (confirmedSerial).
		LogRemote(ServerLogLevel::Error, "Can't remove log bytes exception " + reason);
	}
}

void CommandProcessor::OnFailedRequest(const S::Response* response, const std::exception&)
{
	// Without a reply there is no response code to act on, and the batch keeps its in-flight mark.
	if (response == nullptr)
	{
		return;
	}
	// The queue marks an item finished before raising OnFailed: a refused batch is no longer in flight and waits
	// in the log for the next due step.
	if (syncRequest != nullptr && syncRequest->Finished)
	{
		syncRequest.reset();
		inFlightSerial = 0;
	}
	// Whatever request the reply answers, only these codes concern the processor; the request queue's event
	// processor handles every failed reply.
	if (ReplacesProfile(response->ResponseCode))
	{
		// The processor is blocked afterwards whether or not the profile could be stored; if it
		// was not, the command log remains.
		StoreServerProfile(*response);
		state = CommandProcessorState::BlockedUntilGameRestart;
	}
}

void CommandProcessor::StoreServerProfile(const S::Response& response)
{
	// The reply is not authenticated: the profile must decode and be this player's before it replaces the save.
	std::string problem;
	const S::NullableBytes& bytes = response.ActualUserProfile;
	if (!bytes || bytes->empty())
	{
		problem = "the reply holds no profile";
	}
	else
	{
		try
		{
			// Bytes that cannot be decoded throw here and are reported as a problem instead of
			// being stored.
			const S::UserProfile profile = services.SharedLogic->Serializer().Deserialize<S::UserProfile>(*bytes);
			const platform::runtime::Guid playerId = services.SharedLogic->PlayerId();
			const auto& ownId = playerId.ToByteArray();
			// The comparison covers the length as well: an id shorter or longer than the player's
			// own counts as another player.
			if (!profile.UserId ||
			    !std::equal(profile.UserId->begin(), profile.UserId->end(), ownId.begin(), ownId.end()))
			{
				problem = "the profile belongs to another player";
			}
		}
		catch (const std::exception& error)
		{
			problem = std::string("the profile cannot be read: ") + error.what();
		}
	}
	if (problem.empty() && !services.Storage->SetUserProfile(*bytes))
	{
		problem = "the storage refused it";
	}
	if (!problem.empty())
	{
		LogRemote(ServerLogLevel::Error, "CommandProcessor: server profile not stored, command log kept: " + problem);
		return;
	}
	// The log is wiped only once the new profile is stored; the other way round, a refused profile
	// would cost the player the unsent commands too.
	WipeCommandsLogAndRequestsInQueue();
}

// Brings the loaded profile up to the end of the command log. With the profile at 40 and a log of
// 38 to 43, commands 41 to 43 are replayed; if the profile came from the backend, 38 to 40 are
// removed first. With a local profile they stay, since they may still have to be sent.
void CommandProcessor::ResumeStoredLog()
{
	SaveSystem::IStorage& storage = *services.Storage;
	SharedLogicBase::ISharedLogic& logic = *services.SharedLogic;
	try
	{
		const int32_t last = storage.LastCommandSerial();
		const int32_t stateSerial = logic.CommandSerialNumber();
		// A last serial of 0 is taken as an empty log.
		if (last == 0)
		{
			return;
		}
		if (settings.ProfileFromBackend && storage.FirstCommandSerial() <= stateSerial &&
		    !storage.RemoveCommandsRange(storage.FirstCommandSerial(), std::min(last, stateSerial)))
		{
			// The removal was refused, so the mark keeps these commands from being sent again.
			confirmedSerial = stateSerial;
			LogRemote(ServerLogLevel::Error, "CommandProcessor: commands known to the backend stay in the log");
		}
		// The profile already includes every stored command, so there is nothing to replay.
		if (last <= stateSerial)
		{
			return;
		}
		const std::vector<SaveSystem::Command> stored = storage.GetCommands(stateSerial + 1, last);
		// The replay has to start exactly one after the profile's serial; with a gap the commands
		// would run on a state they were not made for.
		if (stored.empty() || stored.front().SerialNumber != stateSerial + 1)
		{
			Stop("The stored commands do not continue the profile at #" + std::to_string(stateSerial));
			return;
		}
		std::vector<Command> replay;
		replay.reserve(stored.size());
		std::transform(stored.begin(), stored.end(), std::back_inserter(replay), FromStored);
		logic.ApplyCommands(replay);
		// Commands made from now on are not stamped earlier than the replayed ones.
		lastTimestamp = replay.back().Timestamp;
		LogRemote(ServerLogLevel::Log, "Commands replayed from disk: " + JoinSerials(replay));
	}
	catch (const std::exception& error)
	{
		Stop("Can't resume the stored commands: " + std::string(error.what()));
		return;
	}
	// Scheduled work runs once after the whole replay, in the same order as after a single
	// command.
	logic.OnExecuteScheduled().RaiseIsolated(handlerErrorSink);
	try
	{
		logic.ExecuteOrderedScheduledActions();
	}
	catch (...)
	{
		ReportHandlerError(std::current_exception());
	}
}

void CommandProcessor::Stop(const std::string& message)
{
	if (state != CommandProcessorState::Ready)
	{
		// Reported once: later failures only reach the engine log.
		Log::Error("CommandProcessor: " + message);
		return;
	}
	// Changed before the event is raised, so a subscriber that tries to execute a command gets an
	// empty result.
	state = CommandProcessorState::StoppedAfterCriticalError;
	LogRemote(ServerLogLevel::Exception, "CommandProcessor: " + message);
	try
	{
		Backend::RequestQueueEventProcessor::OnSharedLogicExceptionEvent.Raise(message);
	}
	catch (...)
	{
		ReportHandlerError(std::current_exception());
	}
}

void CommandProcessor::LogRemote(ServerLogLevel level, const std::string& message)
{
	if (services.ServerLog != nullptr)
	{
		services.ServerLog->LogMessage(level, LogTag, message);
	}
	if (level == ServerLogLevel::Error || level == ServerLogLevel::Exception)
	{
		Log::Error(message);
	}
	else
	{
		Log::Info(message);
	}
}

void CommandProcessor::ReportHandlerError(std::exception_ptr error)
{
	try
	{
		// Rethrown so that DescribeCurrentException has a current exception to inspect.
		std::rethrow_exception(error);
	}
	catch (...)
	{
		Log::Error("CommandProcessor: event handler failed: " + DescribeCurrentException());
	}
}

} // namespace TavrikLib::SharedLogic
