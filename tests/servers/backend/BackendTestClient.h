#pragma once

#include "backend/protocol/BackendEnvelope.h"
#include "platform/core/LogCapture.h"
#include "platform/runtime/Clock.h"
#include "servers/backend/BackendServer.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/core/SharedLogicCore.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "tests/fixtures/shared_logic/FixtureModules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servers::backend::testing
{

using FixtureCore = TavrikLib::SharedLogic::SharedLogicCoreOf<Fixture::FixtureModules, Fixture::FixtureDefinitions>;
using TavrikLib::SharedLogicBase::Command;

inline constexpr const char* TestKey = "00112233445566778899aabbccddeeff";
/// 2026-01-01 00:00:00 UTC in ticks: the test server's clock starts here.
inline constexpr int64_t StartTicks = 639028224000000000;

/// The server's logic cores in tests: the fixture core, which records every command call in its module's state.
CoreFactory FixtureFactory();

/// A copy of the tables with its dictionaries built, as each core owns its own.
Zarnok::Definitions CopyOf(const Zarnok::Definitions& definitions);

/// A client's side of one player: its own core (a fixture core unless given one), commands stamped and applied as
/// the client's processor does, and the commands not yet sent.
class TestPlayer
{
public:
	/// A player over the profile the server handed out; `allowDevCommands` as the client build would set it.
	TestPlayer(const std::vector<uint8_t>& profile, bool allowDevCommands);
	/// A player on `core`.
	explicit TestPlayer(std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> core);

	/// Applies the record as the next command stamped `timestamp` and keeps it for the next batch.
	template <class R>
	void Run(const R& record, int64_t timestamp)
	{
		Apply(SharedLogicCommand::PackCommand(record), timestamp);
	}
	/// The commands run since the last call, in order.
	std::vector<Command> TakePending();

	int32_t Hash() { return core->GetStateControlHash(); }
	std::vector<uint8_t> State() { return core->SerializedState(); }
	TavrikLib::SharedLogicBase::ISharedLogic& Core() { return *core; }

private:
	void Apply(std::vector<uint8_t> commandData, int64_t timestamp);

	std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> core;
	std::vector<Command> pending;
};

/// A running in-process server on a free loopback port, its temporary data folder and clock, and calls built by the
/// protocol code.
class BackendFixture : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	/// (Re)starts the server over the same data folder.
	void StartServer();
	void StopServer();

	/// POSTs a raw body to "/<method>"; the HTTP status and body (status 0 when the request failed).
	std::pair<int, std::string> Post(const std::string& method, const std::vector<uint8_t>& body);
	/// A signed call; the decoded reply (the test fails when it does not decode).
	S::DecodedReply Call(const std::string& method, const S::Request& header, const S::NullableBytes& data = {},
	                     const S::NullableBytes& state = {});

	/// "InitRequest" for `playerId` (empty: a new player).
	S::DecodedReply Init(const platform::runtime::Guid& playerId);
	/// A new player: initialised, with its client side built from the returned profile.
	struct NewPlayer
	{
		platform::runtime::Guid Id;
		int64_t SessionId = 0;
		std::unique_ptr<TestPlayer> Client;
		/// Stamped on its batches and headers.
		uint32_t DefinitionsVersion = 0;
	};
	/// The client side runs on a core of `factory` over `serverTables`.
	NewPlayer CreatePlayer(bool allowDevCommands);
	/// Sends the commands as one batch with `hash`, as the client's processor does (profile as state).
	S::DecodedReply SendBatch(NewPlayer& player, const std::vector<Command>& commands, int32_t hash);
	/// Sends the client's pending commands with its own hash.
	S::DecodedReply SyncPending(NewPlayer& player);
	/// The serialised profile the server's database holds for the player (read beside the running server).
	std::vector<uint8_t> ServerProfile(const platform::runtime::Guid& playerId);

	BackendOptions options;
	/// The server's cores and tables; StartServer hands it copies of the tables.
	CoreFactory factory = FixtureFactory();
	Zarnok::Definitions serverTables;
	std::optional<Zarnok::Definitions> previousServerTables;
	/// The server's log lines of this test; written out only when it failed.
	std::unique_ptr<platform::core::LogCapture> log;
	std::filesystem::path dataDirectory;
	std::unique_ptr<platform::runtime::ManualClock> clock;
	std::unique_ptr<BackendServer> server;
};

/// A batch of commands run on the definitions of `definitionsVersion`, in its wire form.
std::vector<uint8_t> EncodeBatch(const std::vector<Command>& commands, uint32_t definitionsVersion);

} // namespace servers::backend::testing
