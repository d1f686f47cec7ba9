#include "shell/startup/SharedLogicStack.h"

#include "backend/client/RequestQueue.h"
#include "backend/client/SharedTime.h"
#include "backend/storage/IStorage.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/http/CurlTransport.h"
#include "platform/runtime/Guid.h"
#include "shared_logic/engine/CommandProcessor.h"
#include "shared_logic/engine/SharedLogicCommand.h"
#include "shared_logic/modules/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/Config.h"
#include "shell/startup/DamagedSave.h"

namespace Zarnok
{

using TavrikLib::SharedLogic::CommandProcessor;
using TavrikLib::SharedLogic::SharedLogicCore;

namespace
{

constexpr const char* InitMethod = "InitRequest";

/// A new player's profile: the id only; the core fills in every module's default state.
S::UserProfile NewPlayerProfile()
{
	const platform::runtime::Guid playerId = platform::runtime::Guid::NewGuid();
	S::UserProfile profile;
	profile.UserId = std::vector<uint8_t>(playerId.ToByteArray().begin(), playerId.ToByteArray().end());
	return profile;
}

uint32_t SharedLogicCrc(const TavrikLib::Config& config)
{
	return config.SharedConfig ? config.SharedConfig->SharedLogicCrc : 0;
}

} // namespace

SharedLogicStack::SharedLogicStack() = default;

SharedLogicStack::~SharedLogicStack()
{
	if (processor != nullptr && SharedLogicCommand::CommandExecutor() == processor.get())
	{
		SharedLogicCommand::SetCommandExecutor(nullptr);
	}
}

void SharedLogicStack::Begin(Setup stackSetup)
{
	setup = std::move(stackSetup);
	// The key that signs the stored profile and every request (a backend must be given the same file), and the
	// storage; what cannot be read is copied aside and stops the start-up.
	storage = DamagedSave::OpenStorage(setup->DataDirectory);
	if (!setup->Configuration->UseLocalState)
	{
		BeginRemote();
		return;
	}
	if (std::optional<std::vector<uint8_t>> stored = storage->UserProfile())
	{
		MakeSharedLogic(*stored, false);
		return;
	}
	if (storage->UserProfileStatus() != SaveSystem::ProfileStatus::Absent)
	{
		platform::core::Log::Warning("The stored profile is " +
		                             std::string(SaveSystem::ProfileStatusName(storage->UserProfileStatus())) +
		                             ": a new profile is made, and the old one is moved aside when the new one is "
		                             "first saved");
	}
	MakeSharedLogic(Wire::Encode(NewPlayerProfile()), false);
}

void SharedLogicStack::BeginRemote()
{
	const TavrikLib::Config& config = *setup->Configuration;
	transport = setup->Transport
	                ? std::move(setup->Transport)
	                : std::make_unique<platform::http::CurlTransport>(platform::http::CurlTransportOptions{});
	TavrikLib::Backend::RequestQueueSettings settings;
	settings.UseLocalState = false;
	settings.EnableOfflineSharedLogic = config.EnableOfflineSharedLogic;
	settings.DebugWriteRequestsOnDisk = config.DebugWriteRequestsOnDisk;
	settings.BaseUrl = config.DynamicURL;
	settings.SharedLogicCrc = SharedLogicCrc(config);
	settings.DeviceId = platform::core::Application::Current().DeviceUniqueIdentifier();
	settings.DataDirectory = setup->DataDirectory;
	queue = std::make_unique<TavrikLib::Backend::RequestQueue>(settings, *transport, realTime, storage.get(), nullptr,
	                                                           nullptr);
	sharedTime = std::make_unique<TavrikLib::Backend::SharedTime>(queue.get(), nullptr, false, realTime, deviceClock);
	S::Request header;
	header.InitRequest.emplace();
	queue->SendRequest(
		InitMethod, std::move(header),
		[this](const S::Response&, const S::DataCollection& reply)
		{
			MakeSharedLogic(reply.Data.value_or(std::vector<uint8_t>{}), true);
			platform::core::Log::Info("Remote State loaded. Player short id: <color=magenta><b>" +
		                              std::to_string(queue->ShortId()) + "</b></color>");
		},
		std::nullopt, std::nullopt, false);
}

void SharedLogicStack::MakeSharedLogic(std::span<const uint8_t> profile, bool fromBackend)
{
	const TavrikLib::Config& config = *setup->Configuration;
	Zarnok::Definitions definitions = Zarnok::Definitions::CloneTables(setup->Definitions);
	definitions.OnAfterDeserialize();
	core =
		std::make_unique<SharedLogicCore>(Wire::DecodeOrThrow<S::UserProfile>(profile), std::move(definitions),
	                                      TavrikLib::SharedLogicBase::EngineOptions{setup->AllowDevelopmentCommands});
	core->AttachEngineLog();

	TavrikLib::SharedLogic::CommandProcessorSettings settings;
	settings.UseLocalState = config.UseLocalState;
	settings.EnableOfflineSharedLogic = config.EnableOfflineSharedLogic;
	settings.CommandsBatchSize = config.CommandsBatchSize;
	settings.CommandsSyncTimeout = config.CommandsSyncTimeout;
	settings.DontPackMultipleCommands = config.DontPackMultipleCommands;
	settings.SharedLogicCrc = SharedLogicCrc(config);
	settings.DefinitionsVersion = config.SharedConfig ? config.SharedConfig->DefinitionsVersion : 0;
	settings.ProfileFromBackend = fromBackend;
	TavrikLib::SharedLogic::CommandProcessorServices services;
	services.SharedLogic = core.get();
	services.Storage = storage.get();
	services.RealTime = &realTime;
	services.DeviceClock = &deviceClock;
	services.RequestQueue = queue.get();
	services.SharedTime = sharedTime.get();
	processor = std::make_unique<CommandProcessor>(settings, services);
	SharedLogicCommand::SetCommandExecutor(processor.get());
}

void SharedLogicStack::Update()
{
	if (transport)
	{
		transport->Poll();
		queue->Update();
		sharedTime->Update();
	}
}

void SharedLogicStack::LateUpdate()
{
	if (processor)
	{
		processor->SyncCommands();
	}
}

bool SharedLogicStack::SaveBufferedCommands()
{
	if (processor && !processor->SaveBufferedCommands())
	{
		platform::core::Log::Error("The recorded commands could not be written; they stay buffered");
		return false;
	}
	return true;
}

} // namespace Zarnok
