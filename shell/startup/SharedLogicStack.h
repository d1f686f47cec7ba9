#pragma once

#include "platform/core/Clock.h"
#include "platform/http/IHttpTransport.h"
#include "platform/runtime/Clock.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace DependencyInjectionCore
{
class Container;
}
namespace SaveSystem
{
class IStorage;
}
namespace TavrikLib::Backend
{
class RequestQueue;
class ServerLog;
class ServerLogEngineErrorsHandler;
class SharedTime;
} // namespace TavrikLib::Backend
namespace TavrikLib::SharedLogic
{
class CommandProcessor;
class DefinitionsUpdater;
class SharedLogicCore;
} // namespace TavrikLib::SharedLogic

namespace TavrikLib
{
class Config;
}

namespace Zarnok
{

/// The client's side of the meta game: the local storage, the request queue, the shared server time, the pushed
/// definitions, the remote diagnostic log, the logic core built from the player's profile and the command processor
/// over them, made when first asked for (the root container serves it to the command facade). On the local profile the queue refuses every call
/// and the shared time never synchronises, so nothing is sent. Not an engine object: its owner calls Update and
/// LateUpdate once per frame and SaveBufferedCommands and SaveLogs on pause and quit. Main thread only.
class SharedLogicStack
{
public:
	/// What the stack is made from.
	struct Setup
	{
		/// Borrowed; must outlive the stack.
		const TavrikLib::Config* Configuration = nullptr;
		/// The live catalogue: a pushed set is applied to it, and each core is built on a copy of it. Required.
		std::shared_ptr<Zarnok::Definitions> Definitions;
		/// The persistent data directory: the storage's database, the pushed definitions and the unsent remote log
		/// live there.
		std::filesystem::path DataDirectory;
		/// Development commands run (debug builds; the backend must be started to allow them too).
		bool AllowDevelopmentCommands = false;
		/// The application's version, written into every remote-log message.
		std::string BuildVersion;
		/// The transport of the backend calls and the remote log; none: libcurl.
		std::unique_ptr<platform::http::IHttpTransport> Transport;
		/// A storage to use instead of the data directory's database (one registered before the start-up); none:
		/// the database is opened. The signing key comes from the data directory either way.
		std::shared_ptr<SaveSystem::IStorage> Storage;
	};

	SharedLogicStack();
	/// Writes nothing: the owner saves the buffered commands first.
	~SharedLogicStack();
	SharedLogicStack(const SharedLogicStack&) = delete;
	SharedLogicStack& operator=(const SharedLogicStack&) = delete;

	/// OpenStorage, StartServices and RequestProfile in one go.
	void Begin(Setup setup);
	/// Configures the signing key from "auth.key" in the data directory (made on first use; a backend this client
	/// talks to is started with the same file) and opens the storage, unless the setup gives one. Throws
	/// DamagedSaveError when the key or the storage cannot be read (copied aside first, see DamagedSave). Call once,
	/// first.
	void OpenStorage(Setup setup);
	/// Makes the transport, the request queue, the shared time (which sends its first "SyncTime" at once outside
	/// the local profile), the definitions updater (which applies a stored newer set to the catalogue at once) and
	/// the remote log, with the engine-errors forwarder when the configuration collects engine errors. Storage
	/// errors reach the remote log under "SaveSystem". Call once, after OpenStorage.
	void StartServices();
	/// Starts obtaining the profile: on the local profile the stored one, or a default one for a new player id when
	/// none is stored (or it does not verify), at once; otherwise an "InitRequest", sent in the next Update, whose
	/// reply's profile builds the core in a later frame (a refused request leaves the profile unloaded). Throws what
	/// the core throws for a stored profile it rejects. Call once, after StartServices.
	void RequestProfile();

	/// Registers in container the stack's CommandProcessor (Processor on every resolve) and ICommandExecutor
	/// resolving it, the way the command facade reaches it.
	static void RegisterProcessor(DependencyInjectionCore::Container& container,
	                              const std::shared_ptr<SharedLogicStack>& stack);

	/// The frame's update: polls the transport, then advances the queue, the shared time and the remote log.
	void Update();
	/// The frame's late update: the processor's sync step, while there is one.
	void LateUpdate();
	/// Writes the buffered commands now (pause, quit). False when the storage refused: the commands stay buffered
	/// and the failure is logged. True when there was nothing to write.
	bool SaveBufferedCommands();
	/// Saves the remote log's unsent messages for the next run (pause, quit); nothing before StartServices.
	void SaveLogs();
	/// Stores the loaded profile as it came (stored, new or from the backend), so that a profile the storage cannot
	/// save is known before anything is played. False when the storage refuses it (the storage logs why).
	bool SaveLoadedProfile();

	/// True once the core exists.
	bool IsProfileLoaded() const { return core != nullptr; }
	/// The catalogue; nullptr before OpenStorage.
	Zarnok::Definitions* Definitions() const { return setup ? setup->Definitions.get() : nullptr; }
	/// The core; nullptr until the profile is loaded.
	TavrikLib::SharedLogic::SharedLogicCore* Core() const { return core.get(); }
	/// The processor over the core, made on the first call (it resumes the stored command log then) and again after
	/// ReleaseProcessor; nullptr until the profile is loaded.
	std::shared_ptr<TavrikLib::SharedLogic::CommandProcessor> Processor();
	/// True while a processor exists.
	bool HasProcessor() const { return processor != nullptr; }
	/// Lets the processor go (its owner is destroyed); the caller saves its buffered commands first.
	void ReleaseProcessor() { processor.reset(); }
	/// The services; each nullptr before StartServices (the storage before OpenStorage).
	TavrikLib::Backend::RequestQueue* Queue() const { return queue.get(); }
	TavrikLib::Backend::SharedTime* Time() const { return sharedTime.get(); }
	TavrikLib::SharedLogic::DefinitionsUpdater* DefinitionsUpdater() const { return definitionsUpdater.get(); }
	TavrikLib::Backend::ServerLog* ServerLog() const { return serverLog.get(); }
	SaveSystem::IStorage* Storage() const { return storage.get(); }

private:
	void RequestRemoteProfile();
	void MakeSharedLogic(std::span<const uint8_t> profile, bool fromBackend);
	void ForwardStorageErrors();

	std::optional<Setup> setup;
	platform::core::SteadyClock realTime;
	platform::runtime::SystemClock deviceClock;
	std::shared_ptr<SaveSystem::IStorage> storage;
	std::vector<uint8_t> loadedProfile;
	std::unique_ptr<platform::http::IHttpTransport> transport;
	std::unique_ptr<TavrikLib::SharedLogic::DefinitionsUpdater> definitionsUpdater;
	std::unique_ptr<TavrikLib::Backend::RequestQueue> queue;
	std::unique_ptr<TavrikLib::Backend::SharedTime> sharedTime;
	std::unique_ptr<TavrikLib::Backend::ServerLog> serverLog;
	std::unique_ptr<TavrikLib::Backend::ServerLogEngineErrorsHandler> engineErrors;
	std::uint64_t storageErrorsListener = 0;
	std::unique_ptr<TavrikLib::SharedLogic::SharedLogicCore> core;
	bool profileFromBackend = false;
	/// Shared with the holders the root container hands it to while it lives.
	std::shared_ptr<TavrikLib::SharedLogic::CommandProcessor> processor;
};

} // namespace Zarnok
