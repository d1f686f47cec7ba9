#pragma once

#include "backend/client/RequestQueueItem.h"
#include "libs/utils/Event.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/ISharedLogic.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::core
{
class IClock;
}
namespace platform::runtime
{
class IClock;
}
namespace SaveSystem
{
class IStorage;
}
namespace TavrikLib::Backend
{
enum class ServerLogLevel : int32_t;
class ITimeProvider;
class RequestQueue;
class ServerLog;
} // namespace TavrikLib::Backend

namespace TavrikLib::SharedLogic
{

class DefinitionsUpdater;

/// What the processor reads of the client configuration. The defaults are the configuration's constructor values.
struct CommandProcessorSettings
{
	/// Local profile only: the sync step saves the profile and sends nothing; the stored command log is ignored.
	bool UseLocalState = true;
	/// Commands go to the storage's command log at each due sync step and are sent from there.
	bool EnableOfflineSharedLogic = false;
	/// Commands buffered before a sync step is due. [Limit: >= 1; smaller values count as 1]
	int32_t CommandsBatchSize = 1;
	/// Seconds that must have passed (strictly more) since the last sync step that went past its conditions.
	float CommandsSyncTimeout = 0.0f;
	/// Runs the sync step right after every command.
	bool DontPackMultipleCommands = false;
	/// Shared-logic version stamp of this build, stamped on every command.
	uint32_t SharedLogicCrc = 0;
	/// Version of the definitions built into the client; used while no definitions updater is given.
	uint32_t DefinitionsVersion = 0;
	/// The logic core was built from the backend's profile (the "InitRequest" reply): stored commands at or below
	/// its serial number are known to the backend and are removed from the log instead of being sent again.
	bool ProfileFromBackend = false;
};

/// The collaborators of the processor, all borrowed; each must outlive it.
struct CommandProcessorServices
{
	/// The game's logic core. Required.
	SharedLogicBase::ISharedLogic* SharedLogic = nullptr;
	/// Profile and command log. Required.
	SaveSystem::IStorage* Storage = nullptr;
	/// Real time since application start, for the sync time-out. Required.
	const platform::core::IClock* RealTime = nullptr;
	/// The device's UTC clock, used for command times while no shared time is given. Required.
	const platform::runtime::IClock* DeviceClock = nullptr;
	/// The backend channel; none: nothing is ever sent.
	Backend::RequestQueue* RequestQueue = nullptr;
	/// The server-synchronised clock; none: the device clock stamps commands (the player can cheat with time).
	Backend::ITimeProvider* SharedTime = nullptr;
	/// The remote diagnostic log; none: messages go to the engine log only.
	Backend::ServerLog* ServerLog = nullptr;
	/// The definitions version in force; none: CommandProcessorSettings::DefinitionsVersion.
	const DefinitionsUpdater* Definitions = nullptr;
};

/// Where the processor stands. Both stopped states last until the process restarts.
enum class CommandProcessorState : uint8_t
{
	Ready,
	/// A reply to any request declared the local profile invalid (HASH_CHECK_FAILED, LOST_COMMANDS, WRONG_SESSION);
	/// the server's copy was stored (when it proved to be this player's).
	BlockedUntilGameRestart,
	/// A command threw, the storage failed, the stored log could not be resumed or the request queue froze. The
	/// failure was reported once; commands are refused without a word, nothing is sent, and the stored log waits
	/// for the next run.
	StoppedAfterCriticalError,
};

/// Thrown to the caller of a command that failed inside the shared logic; the module's exception is nested. The
/// message is the player id (8-4-4-4-12 hexadecimal), so that a crash report names the profile to look at.
class CommandFailedError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

/// Executes shared-logic commands for the client: stamps each serialised CommandContainer with the server time and
/// the next serial number, applies it at once, buffers it, and in the once-per-frame sync step saves the profile
/// (local-state mode), or writes the commands to the storage's command log and sends them in a CommandBatch with
/// the control hash through the request queue (direct mode from memory, offline-log mode from the log).
///
/// Nothing applied is lost: the buffer empties only after a storage commit, every sent command stays in the log
/// until the backend confirms it (direct mode writes a batch to the log before sending it), unsent commands of an
/// earlier run are replayed and sent before new serials are used, and SaveBufferedCommands writes what is buffered
/// on pause and quit. A command that throws is neither saved nor sent. Main thread only; not re-entrant.
class CommandProcessor final : public SharedLogicCommand::ICommandExecutor
{
public:
	static constexpr const char* LogTag = "SaveSystem";
	static constexpr const char* BatchMethod = "ProcessCommandsBatchRequest";
	static constexpr const char* NestedCommandMessage =
		"You can't call Shared Logic command during execution of another command";

	/// Wires the processor and, outside local-state mode, resumes the stored command log: commands above the core's
	/// serial number are replayed onto it. A log that cannot be read or replayed stops the processor (reported).
	/// Asserts that the required services are set.
	CommandProcessor(CommandProcessorSettings settings, CommandProcessorServices services);
	/// Unsubscribes from the request queue and cancels the batch in flight (it stays in the log for the next run).
	~CommandProcessor() override;
	CommandProcessor(const CommandProcessor&) = delete;
	CommandProcessor& operator=(const CommandProcessor&) = delete;

	/// Raised after each applied command, while it still counts as executing (a command issued here is refused).
	Event<> OnCommandProcessed;
	/// Raised after each sync step that saved the profile or wrote commands.
	Event<> OnSyncFinished;

	/// Executes one serialised CommandContainer; returns the module method's result, empty when the processor
	/// refused the command (blocked, stopped, request queue frozen). Throws std::logic_error (NestedCommandMessage)
	/// when called while another command executes, and CommandFailedError when the command threw.
	std::any ExecuteCommand(std::vector<uint8_t> commandData) override;
	/// As ExecuteCommand, then calls onProcessingFinished (may be empty) after the module events were delivered.
	std::any ExecuteCommandThen(std::vector<uint8_t> commandData, const std::function<void()>& onProcessingFinished);

	/// The sync step; call once per frame after all updates. Does nothing until the batch size and the time-out
	/// are reached, while sync is suspended, and once blocked or stopped.
	void SyncCommands();
	/// Writes the buffered commands to the storage now, whatever the batch size, time-out or batch in flight
	/// (local-state mode: saves the profile). Call on pause and quit. False when the storage refused (the commands
	/// stay buffered and the failure is reported).
	bool SaveBufferedCommands();

	/// False while syncing is suspended.
	bool SyncAllowed() const { return syncAllowed; }
	/// False suspends syncing (commands still execute and buffer); true runs a sync step at once.
	void SetSyncAllowed(bool value);

	/// Ready, blocked by the backend, or stopped after a critical error.
	CommandProcessorState State() const { return state; }
	/// True once a profile-replacing reply arrived; never cleared in this run.
	bool BlockedUntilGameRestart() const { return state == CommandProcessorState::BlockedUntilGameRestart; }
	/// The executed commands not yet written or sent, in execution order.
	const SharedLogicBase::CommandBatch& RAMBuffer() const { return ramBuffer; }
	/// True while a batch request waits for its reply.
	bool HasBatchInFlight() const;
	/// Seconds of real time since the last sync step that went past its conditions (or since construction).
	double TimeSinceLastSync() const;
	/// The time stamped on a command now: 100 ns ticks of the shared time, else of the device's UTC clock, and never
	/// before the last command stamped or resumed (the shared time steps back when a reply resynchronises it, and the
	/// backend refuses a command stamped before the previous one).
	int64_t CommandTimestamp() const;

	/// Deletes every stored command and cancels the batch request in flight.
	void WipeCommandsLogAndRequestsInQueue();

private:
	bool IsLocalState() const { return settings.UseLocalState; }
	bool IsOfflineLog() const { return !settings.UseLocalState && settings.EnableOfflineSharedLogic; }
	uint32_t DefinitionsVersionInForce() const;
	double Now() const;

	void RunAfterCommand(const std::function<void()>& onProcessingFinished);
	[[noreturn]] void FailCommand(const std::exception& error, int32_t serial);
	bool HasUnsentStoredCommands();
	bool SaveProfile();
	/// Writes the buffer and the profile in one transaction; `storedHash` (may be null) receives the stored hash.
	bool WriteBufferToLog(int32_t* storedHash = nullptr);
	void SendFromMemory();
	void SendFromLog();
	void SendCommandsToServer(const SharedLogicBase::CommandBatch& batch, int32_t hash);
	/// The profile bytes for a batch request: those this sync step's log write stored when no command ran since,
	/// else the state serialised now.
	std::vector<uint8_t> TakeStateToSend();
	void OnBatchConfirmed(int32_t firstSerial, int32_t lastSerial);
	void OnFailedRequest(const S::Response* response, const std::exception& error);
	void StoreServerProfile(const S::Response& response);
	void ResumeStoredLog();
	void Stop(const std::string& message);
	void LogRemote(Backend::ServerLogLevel level, const std::string& message);
	void ReportHandlerError(std::exception_ptr error);

	/// The profile and hash the last log write of this sync step stored, at the serial they belong to.
	struct WrittenState
	{
		int32_t Serial = 0;
		SharedLogicBase::SerializedStateAndHash State;
	};

	CommandProcessorSettings settings;
	CommandProcessorServices services;
	SharedLogicBase::CommandBatch ramBuffer;
	std::shared_ptr<Backend::RequestQueueItem> syncRequest;
	std::optional<WrittenState> writtenState;
	Event<const S::Response*, const std::exception&>::Handler failedHandler;
	platform::runtime::ExceptionSink handlerErrorSink;
	int64_t startNanoseconds = 0;
	double lastServerSyncTimestamp = 0.0;
	/// Highest serial the backend confirmed in this run: stored commands at or below it are never sent again.
	int32_t confirmedSerial = 0;
	/// Last serial of the batch in flight; 0 when none.
	int32_t inFlightSerial = 0;
	/// Timestamp of the last command executed or resumed from the log (100 ns ticks); 0 before the first.
	int64_t lastTimestamp = 0;
	CommandProcessorState state = CommandProcessorState::Ready;
	bool commandInProgress = false;
	bool syncAllowed = true;
	bool reportedNothingToSend = false;
};

} // namespace TavrikLib::SharedLogic
