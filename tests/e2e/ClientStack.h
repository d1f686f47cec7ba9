#pragma once

#include "backend/protocol/BackendEnums.h"
#include "platform/http/IHttpTransport.h"
#include "shell/core/Config.h"
#include "shell/startup/SharedLogicStack.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SaveSystem
{
class IStorage;
}
namespace TavrikLib::Backend
{
class RequestQueue;
}
namespace TavrikLib::SharedLogic
{
class CommandProcessor;
class SharedLogicCore;
} // namespace TavrikLib::SharedLogic
namespace Zarnok
{
class Definitions;
}

namespace EndToEnd
{

/// One request as it left the client.
struct SentRequest
{
	std::string Url;
	std::vector<uint8_t> Body;
};

/// The real transport, keeping a copy of every request it is handed.
class RecordingTransport final : public platform::http::IHttpTransport
{
public:
	RecordingTransport();
	~RecordingTransport() override;

	std::shared_ptr<platform::http::HttpRequest> Send(platform::http::HttpRequestInfo info) override;
	void Poll() override;
	std::size_t ActiveCount() const override;

	const std::vector<SentRequest>& Sent() const { return sent; }

private:
	std::unique_ptr<platform::http::IHttpTransport> inner;
	std::vector<SentRequest> sent;
};

/// How a client is set up.
struct ClientOptions
{
	/// Loopback port of the backend.
	uint16_t Port = 0;
	/// The client's persistent data folder (its SQLite storage and its signing key file live there).
	std::filesystem::path Directory;
	/// Commands go through the storage's log (offline-log mode); false: direct mode.
	bool OfflineLog = true;
	int32_t BatchSize = 10;
	uint32_t SharedLogicCrc = 0;
	uint32_t DefinitionsVersion = 0;
};

/// The game's own start-up stack (Zarnok::SharedLogicStack: storage, request queue over real HTTP, shared time,
/// "InitRequest", the core from its reply and the processor, which resumes the stored command log) on a remote
/// configuration, plus what the tests need beside it: a recording transport, the failed result codes, and a probe
/// core that mirrors the core, so that a caller can leave out a command the modules would refuse (a refused command
/// stops the processor, as it stops the game). Main thread only.
class ClientStack
{
public:
	/// `definitions` must outlive the stack. Opens the storage; nothing is sent before Start.
	ClientStack(ClientOptions options, const Zarnok::Definitions& definitions);
	~ClientStack();
	ClientStack(const ClientStack&) = delete;
	ClientStack& operator=(const ClientStack&) = delete;

	/// Runs frames until the profile is loaded. False when a failed reply came first or nothing within `maxFrames`.
	bool Start(int maxFrames);
	/// One frame: the stack's update and late update.
	void Frame();
	/// Frames (1 ms apart) until `done` holds; false when it did not within `maxFrames`.
	bool RunUntil(const std::function<bool()>& done, int maxFrames);

	/// Tries the command on the probe core first; when it succeeds there, executes it through the processor. True
	/// when it was executed.
	bool ExecuteIfAccepted(const std::vector<uint8_t>& commandData);
	/// True when every executed command is confirmed: nothing buffered, logged or in flight.
	bool IsSynced();
	/// Writes the buffer to the log and runs frames until IsSynced; false when it did not within `maxFrames`.
	bool SyncAll(int maxFrames);

	/// Result codes of the replies the queue reported as failed, in arrival order.
	const std::vector<S::ResponseCode>& FailedCodes() const { return failedCodes; }

	TavrikLib::SharedLogic::CommandProcessor& Processor() { return *stack.Processor(); }
	TavrikLib::SharedLogic::SharedLogicCore& Core() { return *stack.Core(); }
	TavrikLib::Backend::RequestQueue& Queue() { return *stack.Queue(); }
	SaveSystem::IStorage& Storage() { return *stack.Storage(); }
	const RecordingTransport& Transport() const { return *transport; }

private:
	std::unique_ptr<TavrikLib::SharedLogic::SharedLogicCore> BuildProbe() const;

	const Zarnok::Definitions& definitions;
	TavrikLib::Config config;
	std::vector<S::ResponseCode> failedCodes;
	/// Owned by the stack.
	const RecordingTransport* transport = nullptr;
	Zarnok::SharedLogicStack stack;
	std::unique_ptr<TavrikLib::SharedLogic::SharedLogicCore> probe;
};

} // namespace EndToEnd
