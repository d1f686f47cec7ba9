/*
 * Runs a client's backend stack in a test and keeps a second logic core, the probe, in step with
 * the real one. The constructor wires configuration, recording transport and failure handler into
 * the stack; Start must succeed before commands are executed, because it builds the probe from the
 * loaded state. A command then runs on the probe first and reaches the processor only if the probe
 * accepts it. Frames are pumped by hand, so replies are handled only while Frame or RunUntil is
 * being called.
 */
#include "tests/e2e/ClientStack.h"

#include "backend/client/RequestQueue.h"
#include "backend/storage/IStorage.h"
#include "platform/core/Application.h"
#include "platform/http/CurlTransport.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/processor/CommandProcessor.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <chrono>
#include <thread>

namespace EndToEnd
{

using TavrikLib::SharedLogic::SharedLogicCore;
using TavrikLib::SharedLogicBase::Command;

RecordingTransport::RecordingTransport()
	: inner(std::make_unique<platform::http::CurlTransport>(platform::http::CurlTransportOptions{}))
{
}

RecordingTransport::~RecordingTransport() = default;

std::shared_ptr<platform::http::HttpRequest> RecordingTransport::Send(platform::http::HttpRequestInfo info)
{
	// Copied before the move below, which may leave the URL and body empty.
	sent.push_back({info.Url, info.Body});
	return inner->Send(std::move(info));
}

void RecordingTransport::Poll()
{
	inner->Poll();
}

std::size_t RecordingTransport::ActiveCount() const
{
	return inner->ActiveCount();
}

ClientStack::ClientStack(ClientOptions options, const Zarnok::Definitions& gameDefinitions)
	: definitions(gameDefinitions)
{
	config.UseLocalState = false;
	config.EnableOfflineSharedLogic = options.OfflineLog;
	config.CommandsBatchSize = options.BatchSize;
	config.DynamicURL = "http://127.0.0.1:" + std::to_string(options.Port);
	auto shared = std::make_shared<TavrikLib::SharedConfig>();
	shared->SharedLogicCrc = options.SharedLogicCrc;
	shared->DefinitionsVersion = options.DefinitionsVersion;
	config.SharedConfig = std::move(shared);
	// The queue sends the device id, which the application otherwise keeps in a file outside the test's folders.
	platform::core::Application::Current().SetDeviceUniqueIdentifier("e2e-device");

	auto recording = std::make_unique<RecordingTransport>();
	// The raw pointer has to be taken here, since ownership moves into the setup a few lines down.
	transport = recording.get();
	Zarnok::SharedLogicStack::Setup setup;
	// Passed by address: config is a member declared before stack, so it is destroyed after it.
	setup.Configuration = &config;
	setup.Definitions = std::make_shared<Zarnok::Definitions>(Zarnok::Definitions::CloneTables(definitions));
	setup.DataDirectory = options.Directory;
	setup.Transport = std::move(recording);
	stack.Begin(std::move(setup));
	stack.Queue()->OnFailed.AddCallable([this](const S::Response* response, const std::exception&)
	                                    { failedCodes.push_back(response->ResponseCode); });
}

ClientStack::~ClientStack()
{
	// A client started later may have taken over the facade, so the executor is cleared only while
	// it is still this client's processor.
	if (stack.HasProcessor() && SharedLogicCommand::CommandExecutor() == stack.Processor().get())
	{
		SharedLogicCommand::SetCommandExecutor(nullptr);
	}
}

bool ClientStack::Start(int maxFrames)
{
	// RunUntil also returns true on a failed reply, hence the second look at the profile.
	if (!RunUntil([this] { return stack.IsProfileLoaded() || !failedCodes.empty(); }, maxFrames) ||
	    !stack.IsProfileLoaded())
	{
		return false;
	}
	// The facade's commands go to this client, as the start-up's root container would send them. The processor
	// may have replayed stored commands: the probe starts from what the core holds now.
	SharedLogicCommand::SetCommandExecutor(stack.Processor().get());
	probe = BuildProbe();
	return true;
}

void ClientStack::Frame()
{
	stack.Update();
	stack.LateUpdate();
}

bool ClientStack::RunUntil(const std::function<bool()>& done, int maxFrames)
{
	// The condition is tested before each frame and once more after the last, so with maxFrames 0
	// it is checked once and no frame runs.
	for (int frame = 0; frame < maxFrames; ++frame)
	{
		if (done())
		{
			return true;
		}
		Frame();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return done();
}

bool ClientStack::ExecuteIfAccepted(const std::vector<uint8_t>& commandData)
{
	// With the probe at serial 41 the command gets 42; a refusal sets the probe back to 41, so the
	// next attempt is 42 again.
	const Command command{Processor().CommandTimestamp(), probe->CommandSerialNumber() + 1, commandData};
	try
	{
		probe->Process(command);
	}
	catch (const std::exception&)
	{
		// The engine put the states back but used up the serial, as the processor's core would.
		probe->SetCommandSerialNumber(command.SerialNumber - 1);
		return false;
	}
	probe->OnExecuteScheduled().Raise();
	probe->ExecuteOrderedScheduledActions();
	Processor().ExecuteCommand(commandData);
	return true;
}

bool ClientStack::IsSynced()
{
	return Processor().RAMBuffer().commandsList->empty() && !Processor().HasBatchInFlight() &&
	       !Storage().IsHaveAnyCommands();
}

bool ClientStack::SyncAll(int maxFrames)
{
	// If saving fails, this returns false without running a frame.
	return stack.SaveBufferedCommands() && RunUntil([this] { return IsSynced(); }, maxFrames);
}

std::unique_ptr<SharedLogicCore> ClientStack::BuildProbe() const
{
	Zarnok::Definitions copy = Zarnok::Definitions::CloneTables(definitions);
	copy.OnAfterDeserialize();
	// Decoding the serialized state gives the probe its own profile, so trying a command there
	// leaves the real core untouched.
	return std::make_unique<SharedLogicCore>(Wire::DecodeOrThrow<S::UserProfile>(stack.Core()->SerializedState()),
	                                         std::move(copy), TavrikLib::SharedLogicBase::EngineOptions{false});
}

} // namespace EndToEnd
