/*
 * Builds the client's meta-game services in three ordered steps: the storage, then the services
 * that borrow it, then the player's profile, from which the logic core is made. The profile comes
 * from the storage, from a default state or from a backend reply, and all three end in
 * MakeSharedLogic. The command processor is made over the finished core on first request. After
 * that the owner's Update moves network traffic and time forward, and LateUpdate syncs the
 * recorded commands.
 */
#include "shell/startup/SharedLogicStack.h"

#include "backend/client/RequestQueue.h"
#include "backend/client/ServerLog.h"
#include "backend/client/ServerLogEngineErrorsHandler.h"
#include "backend/client/SharedTime.h"
#include "backend/storage/IStorage.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/http/CurlTransport.h"
#include "platform/runtime/Guid.h"
#include "platform/services/Analytics.h"
#include "shared_logic/engine/DefaultStateFactory.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"
#include "shared_logic/engine/processor/CommandProcessor.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/core/Config.h"
#include "shell/core/Container.h"
#include "shell/startup/BackendClientSettings.h"
#include "shell/startup/DamagedSave.h"

#include <memory>
#include <utility>

namespace Zarnok
{

using TavrikLib::SharedLogic::CommandProcessor;
using TavrikLib::SharedLogic::SharedLogicCore;

namespace
{

constexpr const char* InitMethod = "InitRequest";
/// The crash reports' user metadata key of the player id.
constexpr const char* CrashReportPlayerIdKey = "PlayerId";
/// The tag of the storage's and the processor's remote-log messages.
constexpr const char* SaveSystemTag = "SaveSystem";

uint32_t SharedLogicCrc(const TavrikLib::Config& config)
{
	return config.SharedConfig ? config.SharedConfig->SharedLogicCrc : 0;
}

int32_t BuiltInDefinitionsVersion(const TavrikLib::Config& config)
{
	return config.SharedConfig ? static_cast<int32_t>(config.SharedConfig->DefinitionsVersion) : 0;
}

} // namespace

SharedLogicStack::SharedLogicStack() = default;

SharedLogicStack::~SharedLogicStack()
{
	// 0 means that no listener was registered. The listener holds a raw pointer to the remote log,
	// so it is removed here, before the members are destroyed.
	if (storageErrorsListener != 0)
	{
		platform::core::Log::RemoveListener(storageErrorsListener);
	}
}

void SharedLogicStack::Begin(Setup stackSetup)
{
	OpenStorage(std::move(stackSetup));
	StartServices();
	RequestProfile();
}

void SharedLogicStack::OpenStorage(Setup stackSetup)
{
	// The setup is kept whole because the later steps, and the processor made on demand, still
	// read it.
	setup = std::move(stackSetup);
	// The key that signs the stored profile and every request (a backend must be given the same file), and the
	// storage; what cannot be read is copied aside and stops the start-up.
	if (setup->Storage)
	{
		DamagedSave::ConfigureAuthKey(setup->DataDirectory);
		storage = std::move(setup->Storage);
		return;
	}
	storage = DamagedSave::OpenStorage(setup->DataDirectory);
}

void SharedLogicStack::StartServices()
{
	// Each service borrows raw pointers to ones made before it, so the order of these steps
	// matters. The members are declared in the same order, and their reverse destruction lets
	// every borrower go before what it uses.
	const TavrikLib::Config& config = *setup->Configuration;
	transport = setup->Transport
	                ? std::move(setup->Transport)
	                : std::make_unique<platform::http::CurlTransport>(platform::http::CurlTransportOptions{});
	// The updater receives the live catalogue, not the copy the core is built on, so its changes
	// do not reach a running core.
	definitionsUpdater = std::make_unique<TavrikLib::SharedLogic::DefinitionsUpdater>(
		setup->Definitions.get(), BuiltInDefinitionsVersion(config), setup->DataDirectory);
	queue = std::make_unique<TavrikLib::Backend::RequestQueue>(
		MakeRequestQueueSettings(config, platform::core::Application::Current().DeviceUniqueIdentifier(),
	                             setup->DataDirectory),
		*transport, realTime, storage.get(), definitionsUpdater.get(), nullptr);
	sharedTime = std::make_unique<TavrikLib::Backend::SharedTime>(queue.get(), nullptr, config.UseLocalState,
	                                                              realTime, deviceClock);
	serverLog = std::make_unique<TavrikLib::Backend::ServerLog>(
		MakeServerLogSettings(config, setup->BuildVersion, setup->DataDirectory), *transport, realTime,
		sharedTime.get(), queue.get(), platform::core::Preferences::Current());
	// With the log server off, no listener is registered and no engine-errors handler is made,
	// though the log object itself exists and is updated.
	if (config.LogServerEnabled)
	{
		serverLog->TryToRestoreMessagesFromPrevSession();
		ForwardStorageErrors();
		if (config.LogCollectEngineErrors)
		{
			engineErrors = std::make_unique<TavrikLib::Backend::ServerLogEngineErrorsHandler>(
				config.LogServer, ServerLogGameName, *transport, realTime);
		}
	}
}

void SharedLogicStack::ForwardStorageErrors()
{
	TavrikLib::Backend::ServerLog* log = serverLog.get();
	// Only lines at Error or above whose source is "SaveSystem" are passed on; a warning from the
	// same source stays in the engine log.
	storageErrorsListener = platform::core::Log::AddMainThreadListener(
		[log](const platform::core::LogMessage& line)
		{
			if (line.Source == SaveSystemTag && line.Level >= platform::core::LogLevel::Error)
			{
				log->LogMessage(TavrikLib::Backend::ServerLogLevel::Exception, SaveSystemTag, line.Message);
			}
		});
}

void SharedLogicStack::RequestProfile()
{
	if (!setup->Configuration->UseLocalState)
	{
		RequestRemoteProfile();
		return;
	}
	if (std::optional<std::vector<uint8_t>> stored = storage->UserProfile())
	{
		MakeSharedLogic(*stored, false);
		return;
	}
	// An absent profile is the normal first run and passes silently. Another status means that
	// something was stored but could not be used, which is worth a warning before a new player
	// begins.
	if (storage->UserProfileStatus() != SaveSystem::ProfileStatus::Absent)
	{
		platform::core::Log::Warning("The stored profile is " +
		                             std::string(SaveSystem::ProfileStatusName(storage->UserProfileStatus())) +
		                             ": a new profile is made, and the old one is moved aside when the new one is "
		                             "first saved");
	}
	const TavrikLib::SharedLogicBase::DefaultStateFactory factory;
	// The default state is encoded only to be decoded again, so that loadedProfile holds its bytes
	// as for any other source. Nothing is stored here; SaveLoadedProfile does that.
	MakeSharedLogic(Wire::Encode(factory.MakeDefaultState(platform::runtime::Guid::NewGuid())), false);
}

bool SharedLogicStack::SaveLoadedProfile()
{
	// The loaded check comes first, so the storage is never handed the empty bytes of a profile
	// that has not arrived.
	return IsProfileLoaded() && storage->SetUserProfile(loadedProfile);
}

void SharedLogicStack::RequestRemoteProfile()
{
	S::Request header;
	header.InitRequest.emplace();
	// The callback may capture this because the stack owns the queue that runs it. Until it runs,
	// Core and Processor return null.
	queue->SendRequest(
		InitMethod, std::move(header),
		[this](const S::Response&, const S::DataCollection& reply)
		{
			MakeSharedLogic(reply.Data.value_or(std::vector<uint8_t>{}), true);
			const std::string playerId = queue->PlayerId().ToString();
			platform::core::Log::Info("Remote State loaded. Player user id: <color=magenta><b>" + playerId +
		                              "</b></color>");
			platform::services::Analytics::SetCrashReportUserMetadata(CrashReportPlayerIdKey, playerId);
		},
		std::nullopt, std::nullopt, false);
}

void SharedLogicStack::MakeSharedLogic(std::span<const uint8_t> profile, bool fromBackend)
{
	// The bytes are kept as received, so SaveLoadedProfile writes exactly them and not a
	// re-encoding of the decoded profile.
	loadedProfile.assign(profile.begin(), profile.end());
	// The core gets its own tables, so a set pushed later into the live catalogue cannot change
	// them under it. The clone's post-load step runs before it is moved in.
	Zarnok::Definitions definitions = Zarnok::Definitions::CloneTables(*setup->Definitions);
	definitions.OnAfterDeserialize();
	// Should decoding or the core's constructor throw, core keeps its old value, so
	// IsProfileLoaded stays false on a first load.
	core =
		std::make_unique<SharedLogicCore>(Wire::DecodeOrThrow<S::UserProfile>(profile), std::move(definitions),
	                                      TavrikLib::SharedLogicBase::EngineOptions{setup->AllowDevelopmentCommands});
	core->AttachEngineLog();
	profileFromBackend = fromBackend;
}

std::shared_ptr<CommandProcessor> SharedLogicStack::Processor()
{
	// One return serves two cases: an existing processor is reused, and without a core the pointer
	// is still null.
	if (processor != nullptr || core == nullptr)
	{
		return processor;
	}
	const TavrikLib::Config& config = *setup->Configuration;
	TavrikLib::SharedLogic::CommandProcessorSettings settings;
	settings.UseLocalState = config.UseLocalState;
	settings.EnableOfflineSharedLogic = config.EnableOfflineSharedLogic;
	settings.CommandsBatchSize = config.CommandsBatchSize;
	settings.CommandsSyncTimeout = config.CommandsSyncTimeout;
	settings.DontPackMultipleCommands = config.DontPackMultipleCommands;
	settings.SharedLogicCrc = SharedLogicCrc(config);
	// This is the version named by the configuration; the updater, which handles pushed sets, is
	// handed over separately below.
	settings.DefinitionsVersion = static_cast<uint32_t>(BuiltInDefinitionsVersion(config));
	settings.ProfileFromBackend = profileFromBackend;
	// All of these are borrowed pointers into the stack, so a processor must not outlive it.
	// RegisterProcessor's holders secure that.
	TavrikLib::SharedLogic::CommandProcessorServices services;
	services.SharedLogic = core.get();
	services.Storage = storage.get();
	services.RealTime = &realTime;
	services.DeviceClock = &deviceClock;
	services.RequestQueue = queue.get();
	services.SharedTime = sharedTime.get();
	services.ServerLog = serverLog.get();
	services.Definitions = definitionsUpdater.get();
	processor = std::make_shared<CommandProcessor>(settings, services);
	return processor;
}

void SharedLogicStack::RegisterProcessor(DependencyInjectionCore::Container& container,
                                         const std::shared_ptr<SharedLogicStack>& stack)
{
	container.RegisterCustom<CommandProcessor>(
		[stack]() -> std::shared_ptr<CommandProcessor>
		{
			std::shared_ptr<CommandProcessor> processor = stack->Processor();
			if (processor == nullptr)
			{
				return nullptr;
			}
			// What is handed out keeps the stack it runs on (queue, storage, core) alive too; the processor goes
			// first.
			using Owners = std::pair<std::shared_ptr<SharedLogicStack>, std::shared_ptr<CommandProcessor>>;
			// A pair destroys its second member before its first, so the processor's reference is
			// dropped before the stack's.
			auto owners = std::make_shared<Owners>(stack, processor);
			// The aliasing constructor points at the processor but counts references on the pair.
			// ReleaseProcessor therefore drops only the stack's own reference, and a holder's
			// processor lives on.
			return std::shared_ptr<CommandProcessor>(owners, processor.get());
		});
	// The interface goes through the registration above, so both types lead to the same processor
	// while the stack keeps it.
	container.RegisterCustom<SharedLogicCommand::ICommandExecutor, CommandProcessor>(
		[&container] { return container.Resolve<CommandProcessor>(); });
}

void SharedLogicStack::Update()
{
	// The queue stands for all the services, which StartServices makes together; a tick before
	// that does nothing.
	if (!queue)
	{
		return;
	}
	// Polling comes first, so that the queue can handle replies which have just arrived in the
	// same frame.
	transport->Poll();
	queue->Update();
	sharedTime->Update();
	serverLog->Update();
	if (engineErrors)
	{
		engineErrors->Update();
	}
}

void SharedLogicStack::LateUpdate()
{
	// Tests the member instead of calling Processor, which would create one and end its making on
	// demand.
	if (processor)
	{
		processor->SyncCommands();
	}
}

bool SharedLogicStack::SaveBufferedCommands()
{
	// Without a processor nothing can be buffered, so the result is true; only a refused write
	// gives false.
	if (processor && !processor->SaveBufferedCommands())
	{
		platform::core::Log::Error("The recorded commands could not be written; they stay buffered");
		return false;
	}
	return true;
}

void SharedLogicStack::SaveLogs()
{
	// The log exists even when its server is switched off, so the switch is checked as well as the
	// pointer.
	if (serverLog && setup->Configuration->LogServerEnabled)
	{
		serverLog->SaveLogs();
	}
}

} // namespace Zarnok
