#pragma once

#include "platform/core/Clock.h"
#include "platform/http/IHttpTransport.h"
#include "platform/runtime/Clock.h"
#include "shared_logic/engine/Definitions.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace SaveSystem
{
class IStorage;
}
namespace TavrikLib::Backend
{
class RequestQueue;
class SharedTime;
} // namespace TavrikLib::Backend
namespace TavrikLib::SharedLogic
{
class CommandProcessor;
class SharedLogicCore;
} // namespace TavrikLib::SharedLogic

namespace TavrikLib
{
class Config;
}

namespace Zarnok
{

/// The client's side of the meta game: the local storage, the request queue and the shared server time (unless the
/// configuration plays on the local profile), the logic core built from the player's profile and the command
/// processor over them, which the command facade reaches once it exists. Not an engine object: its owner calls
/// Update and LateUpdate once per frame and SaveBufferedCommands on pause and quit. Main thread only.
class SharedLogicStack
{
public:
	/// What the stack is made from.
	struct Setup
	{
		/// Borrowed; must outlive the stack.
		const TavrikLib::Config* Configuration = nullptr;
		/// The catalogue the core is built on (copied for each core).
		Zarnok::Definitions Definitions;
		/// The persistent data directory: the storage's database lives there.
		std::filesystem::path DataDirectory;
		/// Development commands run (debug builds; the backend must be started to allow them too).
		bool AllowDevelopmentCommands = false;
		/// The transport of the backend calls; none: libcurl. Unused on the local profile.
		std::unique_ptr<platform::http::IHttpTransport> Transport;
	};

	SharedLogicStack();
	/// Takes the processor off the command facade when it is still the facade's. Writes nothing: the owner saves
	/// the buffered commands first.
	~SharedLogicStack();
	SharedLogicStack(const SharedLogicStack&) = delete;
	SharedLogicStack& operator=(const SharedLogicStack&) = delete;

	/// Configures the signing key from "auth.key" in the data directory (made on first use; a backend this client talks
	/// to is started with the same file), opens the storage and starts obtaining the profile: on the local profile the
	/// stored one, or a default one for a new player id when none is stored (or it does not verify), at once; otherwise
	/// an "InitRequest", sent in the next Update, whose reply's profile builds the core in a later frame (a refused
	/// request leaves the profile unloaded). Throws DamagedSaveError when the key or the storage cannot be read
	/// (copied aside first, see DamagedSave), and what the core throws for a stored profile it rejects. Call once.
	void Begin(Setup setup);
	/// The frame's update: polls the transport, then advances the queue and the shared time (nothing on the local
	/// profile or before Begin).
	void Update();
	/// The frame's late update: the processor's sync step, once the profile is loaded.
	void LateUpdate();
	/// Writes the buffered commands now (pause, quit). False when the storage refused: the commands stay buffered
	/// and the failure is logged. True when there was nothing to write.
	bool SaveBufferedCommands();

	/// True once the core and the processor exist.
	bool IsProfileLoaded() const { return processor != nullptr; }
	/// The core; nullptr until the profile is loaded.
	TavrikLib::SharedLogic::SharedLogicCore* Core() const { return core.get(); }
	/// The processor; nullptr until the profile is loaded.
	TavrikLib::SharedLogic::CommandProcessor* Processor() const { return processor.get(); }
	/// The queue; nullptr on the local profile or before Begin.
	TavrikLib::Backend::RequestQueue* Queue() const { return queue.get(); }
	/// The storage; nullptr before Begin.
	SaveSystem::IStorage* Storage() const { return storage.get(); }

private:
	void BeginRemote();
	void MakeSharedLogic(std::span<const uint8_t> profile, bool fromBackend);

	std::optional<Setup> setup;
	platform::core::SteadyClock realTime;
	platform::runtime::SystemClock deviceClock;
	std::unique_ptr<SaveSystem::IStorage> storage;
	std::unique_ptr<platform::http::IHttpTransport> transport;
	std::unique_ptr<TavrikLib::Backend::RequestQueue> queue;
	std::unique_ptr<TavrikLib::Backend::SharedTime> sharedTime;
	std::unique_ptr<TavrikLib::SharedLogic::SharedLogicCore> core;
	std::unique_ptr<TavrikLib::SharedLogic::CommandProcessor> processor;
};

} // namespace Zarnok
