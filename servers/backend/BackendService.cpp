/*
 * Turns a method name and a raw body into one reply, either as plain-text remote-log intake or as
 * an enveloped game call. A game call passes the fault switches, is decoded into a Call, goes
 * through the maintenance, ban and version gates, and is then answered by a method that fills the
 * Call, which Finish encodes. Player state lives in a cached PlayerEntry whose mutex is held from
 * loading to the end of the answer; the store holds the lasting copy and the cached core runs
 * ahead of it only during a replay. Entries remember by address which definitions their core was
 * built on, so a batch can be replayed on the tables it was executed with.
 */
#include "servers/backend/BackendService.h"

#include "backend/protocol/BackendEnvelope.h"
#include "backend/protocol/HashMismatchInfo.h"
#include "platform/core/Log.h"
#include "platform/runtime/Clock.h"
#include "servers/backend/internal/BatchVerifier.h"
#include "servers/backend/internal/FaultInjector.h"
#include "servers/backend/internal/PlayerCache.h"
#include "servers/backend/internal/ProfileStore.h"
#include "servers/backend/internal/RemoteLogBudget.h"
#include "servers/backend/internal/RemoteLogReceiver.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace servers::backend
{

namespace
{

using platform::runtime::Guid;
using TavrikLib::SharedLogicBase::Command;
using TavrikLib::SharedLogicBase::CommandBatch;

// Handle compares these whole and case-sensitively, so "initrequest" is an unknown method. The
// first four take enveloped calls, the last two remote-log posts.
constexpr std::string_view InitMethod = "InitRequest";
constexpr std::string_view BatchMethod = "ProcessCommandsBatchRequest";
constexpr std::string_view SyncTimeMethod = "SyncTime";
constexpr std::string_view DefsMethod = "DefsRequest";
constexpr std::string_view WriteLogMethod = "WriteLog.ashx";
constexpr std::string_view CountErrorsMethod = "CountLogError.ashx";

/// 0xc1 is never used by MessagePack, so no reader takes these bytes for an envelope.
constexpr std::string_view GarbageBody = "\xc1\xc1 not an envelope";

platform::core::NamedLogger Logger()
{
	return platform::core::Log::Named("Backend");
}

std::vector<uint8_t> Bytes(std::string_view text)
{
	return {text.begin(), text.end()};
}

// For answers given at HTTP level, without an envelope: `text` goes to the caller, while `note`
// goes only to the log line.
HttpReply TextReply(int status, std::string_view text, std::string note)
{
	HttpReply reply;
	reply.Status = status;
	reply.Body = Bytes(text);
	reply.ContentType = "text/plain";
	reply.LogNote = std::move(note);
	return reply;
}

bool IsBanned(const FaultOptions& faults, const Guid& playerId)
{
	return std::find(faults.BannedPlayers.begin(), faults.BannedPlayers.end(), playerId) != faults.BannedPlayers.end();
}

S::NullableBytes GuidBytes(const Guid& playerId)
{
	return std::vector<uint8_t>(playerId.ToByteArray().begin(), playerId.ToByteArray().end());
}

/// The text of `produce`, or a note naming why it failed: the mismatch report must never fail the reply.
template <class F>
std::string TextOrNote(F produce, std::string_view what)
{
	// Only std::exception is turned into a note; anything else thrown still leaves this function.
	// A failing producer for "the commands" yields "the commands could not be shown: " followed by
	// the error text.
	try
	{
		return produce();
	}
	catch (const std::exception& error)
	{
		return std::string(what) + " could not be shown: " + error.what();
	}
}

} // namespace

// The working state of one enveloped call, filled step by step and read by Finish. Data is the
// payload sent beside the response header and stays unset for replies that need none; Note gathers
// log fragments, each starting with a space so that they can be appended in any order.
struct BackendService::Call
{
	S::DecodedRequest Request;
	Guid PlayerId;
	S::Response Response;
	S::NullableBytes Data;
	std::string Note;

	// Records a refusal but does not end the call, so the caller has to return or fall through to
	// Finish itself. The detail reaches both the reply and the log note, so it must keep to the
	// rule of HttpReply::LogNote: no player GUID and no profile content.
	void Refuse(S::ResponseCode code, std::string detail)
	{
		Response.ResponseCode = code;
		Response.ServerStackTrace = detail;
		Note += " detail=\"" + detail + "\"";
	}
};

// Members are initialised in the order the header declares them, so `options` has to stay declared
// before the store, cache, fault injector and log budget, which are built from it. Both table sets
// are held by pointer, and their addresses serve as the identity that PlayerEntry::CoreTables is
// compared with.
BackendService::BackendService(BackendOptions serviceOptions, Zarnok::Definitions serverDefinitions,
                               std::optional<Zarnok::Definitions> previousServerDefinitions, CoreFactory coreFactory,
                               const platform::runtime::IClock& serverClock)
	: options(std::move(serviceOptions))
	, definitions(std::make_unique<Zarnok::Definitions>(std::move(serverDefinitions)))
	, previousDefinitions(previousServerDefinitions
                              ? std::make_unique<Zarnok::Definitions>(std::move(*previousServerDefinitions))
                              : nullptr)
	, factory(std::move(coreFactory))
	, clock(serverClock)
	, store(std::make_unique<internal::ProfileStore>(options.DataDirectory))
	, players(std::make_unique<internal::PlayerCache>(options.MaxCachedPlayers))
	, faults(std::make_unique<internal::FaultInjector>(options.Faults))
	, logBudget(std::make_unique<internal::RemoteLogBudget>(options.RemoteLog))
{
	// These checks run after the store has been constructed; a throw here destroys the members
	// already built.
	if (!factory)
	{
		throw std::invalid_argument("BackendService needs a logic-core factory");
	}
	// True when exactly one of the two is present. Without this check ReplayDefinitions could
	// match the previous version and still return null.
	if (options.PreviousDefinitionsVersion.has_value() != (previousDefinitions != nullptr))
	{
		throw std::invalid_argument("previous definitions need both their tables and their version");
	}
	// With equal versions ReplayDefinitions would pick the current tables first and never reach
	// the previous ones.
	if (options.PreviousDefinitionsVersion && options.PreviousDefinitionsVersion == options.DefinitionsVersion)
	{
		throw std::invalid_argument("the previous definitions version is the current one");
	}
}

// Defined here because the header only forward-declares the types behind the unique_ptr members,
// and deleting them needs the complete types.
BackendService::~BackendService() = default;

void BackendService::SetFaults(FaultOptions newFaults)
{
	faults->Set(std::move(newFaults));
}

HttpReply BackendService::Handle(std::string_view method, std::span<const uint8_t> body)
{
	if (method == WriteLogMethod || method == CountErrorsMethod)
	{
		return HandleRemoteLog(method, body);
	}
	if (method == InitMethod || method == BatchMethod || method == SyncTimeMethod || method == DefsMethod)
	{
		return HandleBackendCall(method, body);
	}
	return TextReply(404, "unknown method", "unknown method");
}

std::size_t BackendService::MaxBodyBytes(std::string_view method) const
{
	const bool remoteLog = method == WriteLogMethod || method == CountErrorsMethod;
	// The smaller cap wins: with a remote-log cap of 1000 and a general cap of 400, a log post may
	// carry 400 bytes.
	return remoteLog ? std::min(options.RemoteLog.MaxPostBytes, options.MaxBodyBytes) : options.MaxBodyBytes;
}

HttpReply BackendService::HandleRemoteLog(std::string_view method, std::span<const uint8_t> body)
{
	// Repeats the limit for callers that reach Handle without the HTTP layer, and does so before
	// any parsing.
	if (body.size() > MaxBodyBytes(method))
	{
		return TextReply(413, "the post is too large", "refused: post too large");
	}
	const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
	const internal::RemoteLogParse parse =
		method == WriteLogMethod ? internal::ParseLogMessages(text) : internal::ParseEngineErrors(text);
	if (!parse.Error.empty())
	{
		return TextReply(400, parse.Error, "refused: " + parse.Error);
	}
	// The whole post is charged to the first row with a non-empty player id: rows naming "", "A"
	// and "B" are all charged to "A". When no row names a player, the empty string is the budget's
	// key.
	const auto named = std::ranges::find_if(parse.Rows, [](const auto& row) { return !row.PlayerId.empty(); });
	const std::string player = named != parse.Rows.end() ? named->PlayerId : std::string();
	// Charged after parsing, because the key comes from the rows, and before storing, so that a
	// post over the budget writes nothing.
	if (!logBudget->TryCharge(player, body.size(), clock.UtcNow().Ticks()))
	{
		return TextReply(429, "the player's log budget is spent", "refused: log budget spent");
	}
	try
	{
		store->AddLogRows(parse.Rows);
	}
	catch (const std::exception& error)
	{
		Logger().Error(std::string("cannot store remote log rows: ") + error.what());
		return TextReply(500, "cannot store the log", "store failed");
	}
	return TextReply(200, "OK", "rows=" + std::to_string(parse.Rows.size()));
}

HttpReply BackendService::HandleBackendCall(std::string_view method, std::span<const uint8_t> body)
{
	// A copy taken once, so a SetFaults during the call cannot mix old and new values among the
	// maintenance, ban and delay settings read below.
	const FaultOptions faultsNow = faults->Current();
	// Faults are chosen before the body is read, so a call answered with one has changed no player
	// and can be repeated against the same state.
	switch (faults->Next())
	{
		case internal::FaultAction::ServerError:
		{
			HttpReply reply = TextReply(500, "injected fault", "fault=500");
			reply.DelayMs = faultsNow.DelayMs;
			return reply;
		}
		case internal::FaultAction::Garbage:
		{
			// Status keeps its default of 200, so the client sees a successful HTTP exchange and
			// fails only when it reads the envelope.
			HttpReply reply;
			reply.Body = Bytes(GarbageBody);
			reply.LogNote = "fault=garbage";
			reply.DelayMs = faultsNow.DelayMs;
			return reply;
		}
		case internal::FaultAction::None:
			break;
	}

	Call call;
	// Set before the first possible refusal, so that error envelopes carry the server's time too.
	call.Response.Timestamp = clock.UtcNow().Ticks();
	call.Response.MaintenanceTimestamp = faultsNow.MaintenanceTimestamp;
	S::EnvelopeResult<S::DecodedRequest> read = S::ReadRequestBody(body);
	if (!read.Ok())
	{
		call.Refuse(read.Status == S::EnvelopeStatus::BadSignature ? S::ResponseCode::BAD_SIGNATURE
		                                                           : S::ResponseCode::WRONG_REQUEST_DATA,
		            read.Message);
		return Finish(call);
	}
	call.Request = std::move(read.Value);
	const S::Request& header = call.Request.Request;
	// A missing UserId is not an error yet: AnswerInit creates a player for it, AnswerBatch
	// refuses it and the sessionless calls do not need it. One that is present must convert to a
	// Guid.
	if (header.UserId)
	{
		const std::optional<Guid> playerId = Guid::FromBytes(*header.UserId);
		if (!playerId)
		{
			call.Refuse(S::ResponseCode::WRONG_REQUEST_DATA, "UserId is not 16 bytes");
			return Finish(call);
		}
		call.PlayerId = *playerId;
	}
	// Versions are compared as unsigned, so a header value of -1 counts as 4294967295 and gets no
	// push, while 7 against a pushed 8 does. This stands ahead of the gates below, so a reply they
	// refuse can still bring the new definitions.
	if (options.PushedDefinitions &&
	    static_cast<uint32_t>(header.DefsVersion) < static_cast<uint32_t>(options.PushedDefinitions->Version))
	{
		call.Response.DefsData = options.PushedDefinitions;
	}
	// The first matching gate decides: maintenance hides a ban, and a ban hides a wrong version.
	// SyncTime skips only the version gate.
	if (faultsNow.Maintenance)
	{
		call.Refuse(S::ResponseCode::SERVER_MAINTENANCE, "the server is in maintenance");
	}
	else if (!call.PlayerId.IsEmpty() && IsBanned(faultsNow, call.PlayerId))
	{
		// Set by hand instead of through Refuse, which keeps the ban reason in DebugInfo and out
		// of the log note.
		call.Response.ResponseCode = S::ResponseCode::BANNED;
		call.Response.Banned = true;
		call.Response.DebugInfo = faultsNow.BanReason;
		call.Note += " banned";
	}
	else if (method != SyncTimeMethod && options.SharedLogicCrc &&
	         header.SharedLogicVersion != S::WireInt32(*options.SharedLogicCrc))
	{
		// The header holds the version as a signed number; the cast prints it unsigned, so -1
		// reads as 4294967295.
		call.Refuse(S::ResponseCode::WRONG_CLIENT_VERSION,
		            "shared-logic version " + std::to_string(static_cast<uint32_t>(header.SharedLogicVersion)) +
		                " is not served");
	}
	else
	{
		try
		{
			if (method == InitMethod)
			{
				AnswerInit(call);
			}
			else if (method == BatchMethod)
			{
				AnswerBatch(call);
			}
			else
			{
				// Handle lets only four methods through, so what remains here is SyncTime or
				// DefsRequest.
				AnswerSessionless(call, method == DefsMethod);
			}
		}
		catch (const std::exception& error)
		{
			// A database or core failure changed nothing the player keeps: HTTP 500 makes the client send the same
			// call again, where a result code would be final and lose the batch.
			Logger().Error(std::string(method) + " failed: " + error.what());
			HttpReply reply = TextReply(500, "internal error", "failed");
			reply.DelayMs = faultsNow.DelayMs;
			return reply;
		}
	}
	HttpReply reply = Finish(call);
	reply.DelayMs = faultsNow.DelayMs;
	return reply;
}

void BackendService::AnswerSessionless(Call& call, bool isDefsRequest)
{
	const S::Request& header = call.Request.Request;
	// Neither call needs a session: the reply hands back the caller's own session id, which the client keeps on
	// every OK reply.
	call.Response.SessionId = header.SessionId;
	// Each method demands its own slot: a DefsRequest call whose header fills only SyncTime is
	// refused.
	if (isDefsRequest ? !header.DefsRequest : !header.SyncTime)
	{
		call.Refuse(S::ResponseCode::INCOMPLETE_REQUEST, "the header lacks the method's slot");
		return;
	}
	call.Response.ResponseCode = S::ResponseCode::OK;
	if (isDefsRequest)
	{
		// Used when nothing is pushed: it states just the version in service, or 0 when none is
		// configured, and leaves the other fields at their defaults.
		S::DefsData served;
		served.Version = static_cast<int32_t>(options.DefinitionsVersion.value_or(0));
		call.Data = Wire::Encode(options.PushedDefinitions.value_or(served));
	}
}

void BackendService::AnswerInit(Call& call)
{
	if (!call.Request.Request.InitRequest)
	{
		call.Refuse(S::ResponseCode::INCOMPLETE_REQUEST, "the header holds no InitRequest slot");
		return;
	}
	const Guid playerId = call.PlayerId.IsEmpty() ? Guid::NewGuid() : call.PlayerId;
	// The shared pointer keeps the entry alive for the whole call. The lock is declared after it
	// and so is released first, while the mutex still exists.
	const std::shared_ptr<internal::PlayerEntry> entry = players->Acquire(playerId);
	std::lock_guard lock(entry->Mutex);
	const int64_t now = clock.UtcNow().Ticks();
	// False covers a fresh id as well as an id the caller sent that the store does not know; in
	// both cases the player is created under `playerId`.
	if (EnsureLoaded(*entry, playerId))
	{
		entry->SessionId = store->OpenSession(playerId, now);
		call.Note += " returning";
	}
	else
	{
		S::UserProfile profile;
		profile.UserId = GuidBytes(playerId);
		std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> core = BuildCore(std::move(profile), *definitions);
		// The entry is filled only after the store has accepted the player. If creation throws,
		// the entry still has no core and the next call asks the store again.
		const internal::CreatedPlayer created = store->CreatePlayer(playerId, core->SerializedState(), now);
		entry->Core = std::move(core);
		entry->CoreTables = definitions.get();
		entry->ShortId = created.ShortId;
		entry->SessionId = created.SessionId;
		entry->LastTimestamp = 0;
		call.Note += " new";
	}
	call.Response.ResponseCode = S::ResponseCode::OK;
	call.Response.PlayerId = GuidBytes(playerId);
	call.Response.ShortId = entry->ShortId;
	call.Response.SessionId = entry->SessionId;
	if (options.RoomTokenKey)
	{
		call.Response.Token = servers::room::token::IssueRoomToken(*options.RoomTokenKey, playerId.ToString(),
		                                                           now + options.RoomTokenLifetime.Ticks());
	}
	// New and returning players alike receive the full state, which becomes the client's starting
	// point.
	call.Data = entry->Core->SerializedState();
	call.Note += " short=" + std::to_string(entry->ShortId);
}

void BackendService::AnswerBatch(Call& call)
{
	const S::Request& header = call.Request.Request;
	if (!header.ProcessCommandsBatchRequest)
	{
		call.Refuse(S::ResponseCode::INCOMPLETE_REQUEST, "the header holds no ProcessCommandsBatchRequest slot");
		return;
	}
	const S::ProcessCommandsBatchRequest& slot = *header.ProcessCommandsBatchRequest;
	if (call.PlayerId.IsEmpty())
	{
		call.Refuse(S::ResponseCode::WRONG_REQUEST_DATA, "the header names no player");
		return;
	}
	const std::shared_ptr<internal::PlayerEntry> entry = players->Acquire(call.PlayerId);
	std::lock_guard lock(entry->Mutex);
	if (!EnsureLoaded(*entry, call.PlayerId))
	{
		call.Refuse(S::ResponseCode::WRONG_REQUEST_DATA, "unknown player");
		return;
	}
	call.Note += " short=" + std::to_string(entry->ShortId);
	// Session 0 passes here but opens nothing yet; that waits until the batch has been checked.
	if (header.SessionId != 0 && header.SessionId != entry->SessionId)
	{
		call.Refuse(S::ResponseCode::WRONG_SESSION, "session " + std::to_string(header.SessionId) + " is not current");
		FillRecoveryProfile(call, *entry);
		return;
	}
	CommandBatch batch;
	if (!call.Request.Data)
	{
		call.Refuse(S::ResponseCode::INCOMPLETE_REQUEST, "the call carries no batch");
		return;
	}
	if (const Wire::DecodeResult decoded = Wire::Decode(*call.Request.Data, batch); !decoded.Ok())
	{
		call.Refuse(S::ResponseCode::WRONG_REQUEST_DATA, "the batch does not decode: " + decoded.Message());
		return;
	}
	if (!batch.commandsList || batch.commandsList->empty())
	{
		call.Refuse(S::ResponseCode::EMPTY_REQUEST, "the batch holds no commands");
		return;
	}
	// List elements may be null on the wire, while the checks and the replay take plain commands.
	// The commands are moved out, so from here on only the version stamps of `batch` may be read.
	std::vector<Command> commands;
	commands.reserve(batch.commandsList->size());
	for (std::optional<Command>& command : *batch.commandsList)
	{
		if (!command)
		{
			call.Refuse(S::ResponseCode::WRONG_REQUEST_DATA, "the batch holds a null command");
			return;
		}
		commands.push_back(std::move(*command));
	}
	// front() and back() are valid because an empty list was refused above.
	call.Note += " commands=" + std::to_string(commands.size()) +
	             " serials=" + std::to_string(commands.front().SerialNumber) + ".." +
	             std::to_string(commands.back().SerialNumber);
	// The sign is tested before the cast, so -1 is never compared as a huge unsigned count. A
	// header counting 3 for a list of 2 commands is refused.
	if (slot.CommandCount < 0 || static_cast<std::size_t>(slot.CommandCount) != commands.size())
	{
		call.Refuse(S::ResponseCode::INVALID_COMMAND_COUNTER,
		            "the header counts " + std::to_string(slot.CommandCount) + " commands");
		return;
	}
	// The header's shared-logic version was checked before, but the batch carries its own stamps
	// of the logic and tables it was executed under, and those decide whether a replay can match.
	const Zarnok::Definitions* tables = ReplayDefinitions(batch.DefinitionsVersion);
	if ((options.SharedLogicCrc && batch.SharedLogicCrc != *options.SharedLogicCrc) || tables == nullptr)
	{
		call.Refuse(S::ResponseCode::WRONG_CLIENT_VERSION,
		            "the batch was executed under shared logic " + std::to_string(batch.SharedLogicCrc) +
		                " and definitions " + std::to_string(batch.DefinitionsVersion));
		return;
	}

	const internal::BatchLimits limits{clock.UtcNow(), options.TimestampTolerance, options.ArgumentTimestampWindow,
	                                   entry->LastTimestamp};
	// The verdict comes before the core is moved to other tables, before any replay and before a
	// session is opened, so a refused batch does not replace the player's current session.
	const internal::BatchVerdict verdict = internal::CheckBatch(*entry->Core, commands, slot.hashCode, limits);
	if (verdict.Verdict == internal::BatchVerdict::Kind::Refuse)
	{
		call.Refuse(verdict.Code, verdict.Detail);
		if (verdict.Code == S::ResponseCode::LOST_COMMANDS)
		{
			FillRecoveryProfile(call, *entry);
		}
		return;
	}
	if (header.SessionId == 0)
	{
		entry->SessionId = store->OpenSession(call.PlayerId, limits.Now.Ticks());
	}
	// A retry of work already saved: replaying it would apply the commands twice, so it skips to
	// the OK reply without another save or hash comparison here.
	if (verdict.Verdict == internal::BatchVerdict::Kind::AlreadyApplied)
	{
		call.Note += " already-applied";
	}
	else
	{
		if (tables == previousDefinitions.get())
		{
			call.Note += " previous-definitions";
		}
		// Must precede the replay. With current version 8 and previous version 7, a batch stamped
		// 7 moves the core to the old tables, and the next one stamped 8 moves it back.
		MoveCoreTo(*entry, *tables);
		std::string failures;
		int32_t hash = 0;
		try
		{
			// LastTimestamp advances only after the save succeeds, so the lower bound for the next
			// batch matches what the database holds.
			const int64_t lastTimestamp = internal::ReplayBatch(*entry->Core, commands, failures);
			const TavrikLib::SharedLogicBase::SerializedStateAndHash state = entry->Core->SerializedStateWithHash();
			store->SaveProgress(call.PlayerId, state.Bytes, lastTimestamp);
			entry->LastTimestamp = lastTimestamp;
			hash = state.Hash;
		}
		catch (...)
		{
			// An empty Core makes EnsureLoaded read the last saved state on the next call, which
			// discards a half-finished replay. The rethrow lets HandleBackendCall answer with 500.
			entry->Core.reset(); // it may hold commands the database does not
			throw;
		}
		// Failed commands are only logged; whether the batch is accepted depends on the hash
		// comparison below.
		if (!failures.empty())
		{
			Logger().Warning("commands failed on replay for short id " + std::to_string(entry->ShortId) + ":\n" +
			                 failures);
		}
		// The replayed state is already saved at this point, so on a mismatch the server's result
		// stands and the client is sent that state to continue from.
		if (hash != slot.hashCode)
		{
			call.Refuse(S::ResponseCode::HASH_CHECK_FAILED, "the states differ after the batch");
			FillRecoveryProfile(call, *entry);
			FillMismatchInfo(call, *entry, commands, *tables);
			return;
		}
	}
	call.Response.ResponseCode = S::ResponseCode::OK;
	call.Response.PlayerId = GuidBytes(call.PlayerId);
	call.Response.ShortId = entry->ShortId;
	call.Response.SessionId = entry->SessionId;
}

// Callers hold entry.Mutex. The other fields of the entry may be relied on only after this returns
// true; a core already present is used without reading the store.
bool BackendService::EnsureLoaded(internal::PlayerEntry& entry, const Guid& playerId)
{
	if (entry.Core)
	{
		return true;
	}
	const std::optional<internal::StoredPlayer> stored = store->LoadPlayer(playerId);
	if (!stored)
	{
		return false;
	}
	S::UserProfile profile;
	// An unreadable profile throws instead of returning false, because AnswerInit takes false as
	// leave to create the player anew.
	if (const Wire::DecodeResult decoded = Wire::Decode(stored->Profile, profile); !decoded.Ok())
	{
		throw std::runtime_error("the stored profile of short id " + std::to_string(stored->ShortId) +
		                         " does not decode: " + decoded.Message());
	}
	// BuildCore can throw, so it runs before any field of the entry is changed.
	entry.Core = BuildCore(std::move(profile), *definitions);
	entry.CoreTables = definitions.get();
	entry.ShortId = stored->ShortId;
	entry.SessionId = stored->SessionId;
	entry.LastTimestamp = stored->LastTimestamp;
	return true;
}

// With current version 8 and previous version 7, stamp 8 gives the current tables, 7 the previous
// ones and 6 null. When no current version is configured, every stamp is taken as current.
const Zarnok::Definitions* BackendService::ReplayDefinitions(uint32_t definitionsVersion) const
{
	if (!options.DefinitionsVersion || definitionsVersion == *options.DefinitionsVersion)
	{
		return definitions.get();
	}
	if (options.PreviousDefinitionsVersion && definitionsVersion == *options.PreviousDefinitionsVersion)
	{
		return previousDefinitions.get();
	}
	return nullptr;
}

void BackendService::MoveCoreTo(internal::PlayerEntry& entry, const Zarnok::Definitions& tables) const
{
	if (entry.CoreTables == &tables)
	{
		return;
	}
	// The state goes through its serialised form into a new core. The old core is replaced only
	// once the new one exists, so a failure leaves the entry as it was.
	entry.Core = BuildCore(Wire::DecodeOrThrow<S::UserProfile>(entry.Core->SerializedState()), tables);
	entry.CoreTables = &tables;
}

// Every core is made here, which keeps the development-command switch the same for all of them,
// and a null from the factory becomes an exception so that callers can use the result unchecked.
std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic>
BackendService::BuildCore(S::UserProfile profile, const Zarnok::Definitions& tables) const
{
	TavrikLib::SharedLogicBase::EngineOptions engineOptions;
	engineOptions.AllowDevelopmentCommands = options.AllowDevCommands;
	std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> core = factory(std::move(profile), tables, engineOptions);
	if (!core)
	{
		throw std::runtime_error("the logic-core factory returned no core");
	}
	return core;
}

// Needs a loaded core, so it may be called only after EnsureLoaded has returned true.
void BackendService::FillRecoveryProfile(Call& call, internal::PlayerEntry& entry)
{
	call.Response.PlayerId = GuidBytes(call.PlayerId);
	call.Response.ActualUserProfile = entry.Core->SerializedState();
}

void BackendService::FillMismatchInfo(Call& call, internal::PlayerEntry& entry, std::span<const Command> commands,
                                      const Zarnok::Definitions& tables)
{
	// Each part is produced separately, so a client state that cannot be decoded still leaves the
	// commands and the server's state in the report.
	S::HashMismatchInfo info;
	info.Commands = TextOrNote([&] { return entry.Core->CommandsInJson(commands); }, "the commands");
	info.Server = TextOrNote([&] { return entry.Core->StateInJson(); }, "the server's state");
	info.Client = TextOrNote(
		[&]() -> std::string
		{
			if (!call.Request.State)
			{
				return "the call carries no client state";
			}
			// The client's state is loaded into a temporary core on the tables used for the
			// replay, so both states are printed by the same logic over the same definitions.
			return BuildCore(Wire::DecodeOrThrow<S::UserProfile>(*call.Request.State), tables)->StateInJson();
		},
		"the client's state");
	call.Response.DebugInfo = S::ToJson(info);
}

HttpReply BackendService::Finish(Call& call)
{
	HttpReply reply;
	reply.Body = S::BuildReplyBody(call.Response, call.Data);
	// The code is logged as its number, followed by the fragments gathered in Note.
	reply.LogNote = "code=" + std::to_string(static_cast<int32_t>(call.Response.ResponseCode)) + call.Note;
	return reply;
}

} // namespace servers::backend
