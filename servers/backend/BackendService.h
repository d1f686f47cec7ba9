#pragma once

#include "servers/backend/BackendOptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::runtime
{
class IClock;
}
namespace Zarnok
{
class Definitions;
}

namespace servers::backend
{

namespace internal
{
class FaultInjector;
class PlayerCache;
class RemoteLogBudget;
class ProfileStore;
struct PlayerEntry;
} // namespace internal

/// One HTTP answer.
struct HttpReply
{
	int Status = 200;
	std::vector<uint8_t> Body;
	std::string ContentType = "application/octet-stream";
	/// What the call did, for the server's one log line per request ("code=OK short=3 commands=10"). Never holds a
	/// player GUID, a profile or the key.
	std::string LogNote;
	/// Milliseconds the fault switches hold the reply back.
	int32_t DelayMs = 0;
};

/// The backend's answers, apart from HTTP: "InitRequest", "ProcessCommandsBatchRequest", "SyncTime" and
/// "DefsRequest" (signed envelopes, replies with a result code) and the remote-log posts "WriteLog.ashx" and
/// "CountLogError.ashx" (JSON). Profiles and sessions live in the database under DataDirectory; every batch is
/// replayed on the player's own logic core and its control hash compared with the client's.
///
/// Replies: a bad signature is BAD_SIGNATURE; a body that is no envelope WRONG_REQUEST_DATA; a header without the
/// method's slot INCOMPLETE_REQUEST; another shared-logic CRC WRONG_CLIENT_VERSION, as is a batch stamped with a
/// definitions version the server holds no tables of (a batch of the previous version, from a client that could not
/// apply the pushed set, is replayed on the previous tables, and its reply pushes the set again). A batch with a
/// session id that is neither 0 nor the player's current one is WRONG_SESSION (session 0 opens a new session, as a
/// client that flushes its log before "InitRequest" sends it); a serial gap LOST_COMMANDS; a replay
/// of applied commands WRONG_COMMAND_ORDER, except an exact retry of the last batch, which is OK again; a command
/// count unlike the batch's INVALID_COMMAND_COUNTER; a timestamp in the future beyond the tolerance, before the
/// previous command's, or an argument time outside its window WRONG_REQUEST_DATA; a state hash unlike the
/// client's HASH_CHECK_FAILED with a HashMismatchInfo in DebugInfo. The three codes the client recovers from
/// (HASH_CHECK_FAILED, LOST_COMMANDS, WRONG_SESSION) carry the server's profile. Every reply carries the server's
/// time. A database or core failure is HTTP 500, which the client retries. Safe from any thread; calls of one
/// player run one at a time.
class BackendService
{
public:
	/// Opens the database. `definitions` are the tables of BackendOptions::DefinitionsVersion, `previousDefinitions`
	/// those of BackendOptions::PreviousDefinitionsVersion. `clock` must outlive the service. Throws
	/// std::invalid_argument when only one of the previous tables and their version is given, or the version is the
	/// current one; std::runtime_error when the database cannot be opened.
	BackendService(BackendOptions options, Zarnok::Definitions definitions,
	               std::optional<Zarnok::Definitions> previousDefinitions, CoreFactory factory,
	               const platform::runtime::IClock& clock);
	~BackendService();
	BackendService(const BackendService&) = delete;
	BackendService& operator=(const BackendService&) = delete;

	/// Answers one POST to "/<method>": 404 for an unknown method, 400 for a malformed remote-log post, 429 for a
	/// remote-log post past its player's rate or total (the player is the first message's "PlayerId"; posts without
	/// one share a budget). Never throws.
	HttpReply Handle(std::string_view method, std::span<const uint8_t> body);

	/// The largest body a POST to "/<method>" may carry: the remote-log post cap for its endpoints, else
	/// MaxBodyBytes.
	std::size_t MaxBodyBytes(std::string_view method) const;

	/// Replaces the fault switches (tests switch them while the server runs).
	void SetFaults(FaultOptions faults);

	/// The definitions the cores are built with.
	const Zarnok::Definitions& Definitions() const { return *definitions; }

private:
	struct Call;

	HttpReply HandleBackendCall(std::string_view method, std::span<const uint8_t> body);
	HttpReply HandleRemoteLog(std::string_view method, std::span<const uint8_t> body);
	void AnswerInit(Call& call);
	void AnswerBatch(Call& call);
	/// "SyncTime" and "DefsRequest".
	void AnswerSessionless(Call& call, bool isDefsRequest);
	/// Loads the player's core into `entry` when it is not there; false when the player is unknown.
	bool EnsureLoaded(internal::PlayerEntry& entry, const platform::runtime::Guid& playerId);
	/// The tables batches stamped with `definitionsVersion` were run on; null when the server holds none.
	const Zarnok::Definitions* ReplayDefinitions(uint32_t definitionsVersion) const;
	/// Rebuilds the entry's core over its own state on `tables` when it runs on others.
	void MoveCoreTo(internal::PlayerEntry& entry, const Zarnok::Definitions& tables) const;
	std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> BuildCore(S::UserProfile profile,
	                                                                    const Zarnok::Definitions& tables) const;
	void FillRecoveryProfile(Call& call, internal::PlayerEntry& entry);
	void FillMismatchInfo(Call& call, internal::PlayerEntry& entry,
	                      std::span<const TavrikLib::SharedLogicBase::Command> commands,
	                      const Zarnok::Definitions& tables);
	HttpReply Finish(Call& call);

	BackendOptions options;
	std::unique_ptr<Zarnok::Definitions> definitions;
	/// Null without a pushed set.
	std::unique_ptr<Zarnok::Definitions> previousDefinitions;
	CoreFactory factory;
	const platform::runtime::IClock& clock;
	std::unique_ptr<internal::ProfileStore> store;
	std::unique_ptr<internal::PlayerCache> players;
	std::unique_ptr<internal::FaultInjector> faults;
	std::unique_ptr<internal::RemoteLogBudget> logBudget;
};

} // namespace servers::backend
