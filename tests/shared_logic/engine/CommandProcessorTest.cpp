/*
 * Runs the command processor from a player's command to the backend's reply: a command changes the
 * logic core, waits in a buffer, is written to storage by the sync step and leaves in a batch
 * through the request queue. The tests cover three ways of running it, and what happens on
 * refusals, time-outs, restarts, storage failures and failing commands. They compare four things:
 * the core's state and hash, the stored log, the stored profile and the decoded requests. Time
 * moves only when a test moves it, and replies have to be scripted before the frame that is to
 * receive them.
 */
#include "shared_logic/engine/processor/CommandProcessor.h"

#include "backend/client/RequestQueue.h"
#include "backend/client/RequestQueueEventProcessor.h"
#include "backend/client/ResponseCodeName.h"
#include "backend/protocol/BackendEnvelope.h"
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/SQLiteStorage.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/http/FakeTransport.h"
#include "platform/runtime/Clock.h"
#include "shared_logic/engine/SharedLogicException.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/core/SharedLogicCore.h"
#include "tests/fixtures/shared_logic/FixtureModules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace TavrikLib;
using SharedLogic::CommandProcessor;
using SharedLogic::CommandProcessorSettings;
using SharedLogic::CommandProcessorState;
using SharedLogicBase::CommandBatch;
using FixtureCore = SharedLogic::SharedLogicCoreOf<Fixture::FixtureModules, Fixture::FixtureDefinitions>;
namespace C = SharedLogicCommand;

constexpr const char* TestKey = "00112233445566778899aabbccddeeff";
constexpr const char* PlayerText = "6f9619ff-8b86-d011-b42d-00cf4fc964ff";
constexpr const char* OtherPlayerText = "0a0b0c0d-0000-1111-2222-333344445555";

// LocalState saves the profile and sends nothing. Direct sends what is in the buffer and keeps a
// copy in the log until it is confirmed. OfflineLog writes to the log first and sends from there.
// Direct is chosen by leaving both switches in the settings off.
enum class Mode
{
	LocalState,
	Direct,
	OfflineLog,
};

S::UserProfile ProfileOf(const char* playerText)
{
	S::UserProfile profile;
	const platform::runtime::Guid playerId = platform::runtime::Guid::Parse(playerText).value();
	const auto& bytes = playerId.ToByteArray();
	profile.UserId = std::vector<uint8_t>(bytes.begin(), bytes.end());
	return profile;
}

CommandProcessorSettings SettingsFor(Mode mode)
{
	CommandProcessorSettings settings;
	settings.UseLocalState = mode == Mode::LocalState;
	settings.EnableOfflineSharedLogic = mode == Mode::OfflineLog;
	// Commands stored with 77 and 5 count as written by the running version; tests use 76 for a
	// log left by a different one.
	settings.SharedLogicCrc = 77;
	settings.DefinitionsVersion = 5;
	return settings;
}

std::vector<int32_t> SerialsOf(const std::vector<std::optional<SharedLogicBase::Command>>& commands)
{
	std::vector<int32_t> serials;
	for (const auto& command : commands)
	{
		// value() throws on an empty entry, so a gap in a batch fails the test instead of being
		// skipped.
		serials.push_back(command.value().SerialNumber);
	}
	return serials;
}

/// The storage under test: a real SQLite database whose writes can be made to fail.
class SwitchableStorage final : public SaveSystem::IStorage
{
public:
	explicit SwitchableStorage(SaveSystem::IStorage& storage) : inner(storage) {}

	// The switch is tested first, so a failing write does not reach the database at all.
	bool BeginTransaction() override { return !FailWrites && inner.BeginTransaction(); }
	bool Commit() override { return !FailWrites && inner.Commit(); }
	// Rollback still works while writes fail, so a transaction that was already open can be
	// undone.
	bool Rollback() override { return inner.Rollback(); }
	bool AddCommand(const SaveSystem::Command& command) override { return !FailWrites && inner.AddCommand(command); }
	std::vector<SaveSystem::Command> GetCommands(int32_t from, int32_t to) override
	{
		return inner.GetCommands(from, to);
	}
	bool IsHaveAnyCommands() override { return inner.IsHaveAnyCommands(); }
	int32_t FirstCommandSerial() override { return inner.FirstCommandSerial(); }
	int32_t LastCommandSerial() override { return inner.LastCommandSerial(); }
	std::optional<int32_t> RemoveCommandsRange(int32_t from, int32_t to) override
	{
		// No value means that the removal failed, which differs from a removal that found nothing.
		return FailWrites ? std::nullopt : inner.RemoveCommandsRange(from, to);
	}
	std::optional<std::vector<uint8_t>> UserProfile() override { return inner.UserProfile(); }
	bool SetUserProfile(std::span<const uint8_t> value) override { return !FailWrites && inner.SetUserProfile(value); }
	SaveSystem::ProfileStatus UserProfileStatus() override { return inner.UserProfileStatus(); }
	bool IsStorageEmpty() override { return inner.IsStorageEmpty(); }
	bool IsUserProfileCorrupted() override { return inner.IsUserProfileCorrupted(); }
	bool SetString(std::string_view key, std::string_view value) override { return inner.SetString(key, value); }
	std::string GetString(std::string_view key, std::string_view fallback) override
	{
		return inner.GetString(key, fallback);
	}
	bool IsStringCorrupted(std::string_view key) override { return inner.IsStringCorrupted(key); }

	// Tests flip this in the middle of a run, after the processor has started normally.
	bool FailWrites = false;

private:
	// Not owned: the database has to outlive this wrapper.
	SaveSystem::IStorage& inner;
};

/// One batch request as the backend would read it.
struct SentBatch
{
	S::Request Header;
	CommandBatch Batch;
	// The serialized profile that travelled with the batch, or empty when the request had none.
	std::vector<uint8_t> State;
};

/// A logic core over the fixture modules, a real SQLite storage in a temporary directory, the real request queue
/// over a scripted transport, and manual clocks. Each frame polls the transport, updates the queue and runs the
/// sync step, 1/60 s apart.
class CommandProcessorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-processor-XXXXXX").string();
		// mkdtemp replaces the X characters in place, so the final name is read from the pattern
		// after the call.
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
		platform::core::Log::SetConsoleEnabled(false);
		ServerShared::MessageCoder::SetAuthKey(TestKey);
		database = std::make_unique<SQLiteStorage::Storage>(dir / "database.sqlite");
		storage = std::make_unique<SwitchableStorage>(*database);
		// The player's id has to be in storage before a queue is built on it, and it matches the
		// profile given to the core.
		ASSERT_TRUE(storage->SetString(Backend::RequestQueue::PlayerIdKey, PlayerText));
		core = MakeCore(ProfileOf(PlayerText));
		// The event is shared by the whole process and the handler captures this fixture, so
		// TearDown has to remove it before the fixture goes away.
		criticalHandler = Backend::RequestQueueEventProcessor::OnSharedLogicExceptionEvent.AddCallable(
			[this](const std::string& message) { criticalErrors.push_back(message); });
	}

	void TearDown() override
	{
		// Everything that uses the storage ends first, then the wrapper, then the database it
		// refers to. The directory goes last, once the database file is closed.
		Shutdown();
		Backend::RequestQueueEventProcessor::OnSharedLogicExceptionEvent.Remove(criticalHandler);
		storage.reset();
		database.reset();
		ServerShared::MessageCoder::ClearAuthKey();
		platform::core::Log::SetConsoleEnabled(true);
		std::error_code error;
		// The overload with an error code does not throw, so a leftover file cannot end the test
		// run.
		std::filesystem::remove_all(dir, error);
	}

	static std::unique_ptr<FixtureCore> MakeCore(S::UserProfile profile)
	{
		// A new core starts at serial 0, so its first command gets serial 1.
		return std::make_unique<FixtureCore>(std::move(profile), Fixture::FixtureDefinitions{},
		                                     SharedLogicBase::EngineOptions{true});
	}

	void Start(const CommandProcessorSettings& settings)
	{
		// Built from the bottom up: the queue uses the transport, and the processor uses the
		// queue, the core and the storage. The core and the storage are not created here, so a
		// Shutdown followed by another Start acts as a restart over the same data.
		transport = std::make_unique<platform::http::FakeTransport>();
		Backend::RequestQueueSettings queueSettings;
		queueSettings.UseLocalState = settings.UseLocalState;
		queueSettings.EnableOfflineSharedLogic = settings.EnableOfflineSharedLogic;
		queueSettings.BaseUrl = "http://127.0.0.1:5000/api";
		queueSettings.DeviceId = "device-1";
		queueSettings.DataDirectory = dir;
		queue = std::make_unique<Backend::RequestQueue>(queueSettings, *transport, realTime, storage.get(), nullptr,
		                                                nullptr);
		SharedLogic::CommandProcessorServices services;
		services.SharedLogic = core.get();
		services.Storage = storage.get();
		services.RealTime = &realTime;
		services.DeviceClock = &deviceClock;
		services.RequestQueue = queue.get();
		processor = std::make_unique<CommandProcessor>(settings, services);
		// The free command functions that the tests call reach the processor through this
		// registration.
		C::SetCommandExecutor(processor.get());
		// The processor may replay stored commands while it is constructed; the counter starts
		// after that and covers this run alone.
		syncFinished = 0;
		processor->OnSyncFinished.AddCallable([this] { ++syncFinished; });
	}

	/// The process ends: the processor first, then the queue with whatever it still holds.
	void Shutdown()
	{
		// The executor is cleared before the processor is destroyed, so that no command can reach
		// a dead object. Resetting an empty pointer does nothing, which lets TearDown call this
		// again after a test has done so.
		C::SetCommandExecutor(nullptr);
		processor.reset();
		queue.reset();
		transport.reset();
	}

	/// One frame: the queue's update, the sync step in the late update, and the queue's step of the next frame, so
	/// that a batch handed over in this frame is on the wire when the frame returns.
	void Frame()
	{
		realTime.AdvanceSeconds(1.0 / 60.0);
		// Polling first lets a scripted reply pass through the queue to the processor before
		// SyncCommands decides what to send. That is why a single frame after Reply both confirms
		// the old batch and sends the next one.
		transport->Poll();
		queue->Update();
		processor->SyncCommands();
		queue->Update();
	}

	void Reply(S::ResponseCode code, S::NullableBytes profile)
	{
		S::Response response;
		response.ResponseCode = code;
		response.SessionId = 9;
		response.ActualUserProfile = std::move(profile);
		// The reply is only queued here; it takes effect in a following frame.
		transport->Script(platform::http::FakeReply::Ok(S::BuildReplyBody(response, std::nullopt)));
	}

	/// Every batch request sent so far, retries included, in sending order.
	std::vector<SentBatch> SentBatches() const
	{
		std::vector<SentBatch> batches;
		for (const auto& request : transport->Sent())
		{
			// A request of a different kind fails this check, so a test that also sends one has to
			// look at the storage and the processor instead.
			EXPECT_TRUE(request.Url.ends_with("/ProcessCommandsBatchRequest")) << request.Url;
			auto decoded = S::ReadRequestBody(request.Body);
			EXPECT_TRUE(decoded.Ok()) << decoded.Message;
			SentBatch sent;
			sent.Header = decoded.Value.Request;
			sent.Batch =
				core->Serializer().Deserialize<CommandBatch>(decoded.Value.Data.value_or(std::vector<uint8_t>{}));
			sent.State = decoded.Value.State.value_or(std::vector<uint8_t>{});
			batches.push_back(std::move(sent));
		}
		return batches;
	}

	std::vector<SaveSystem::Command> StoredLog() const
	{
		return storage->GetCommands(storage->FirstCommandSerial(), storage->LastCommandSerial());
	}

	std::vector<int32_t> StoredSerials() const
	{
		std::vector<int32_t> serials;
		for (const auto& command : StoredLog())
		{
			serials.push_back(command.SerialNumber);
		}
		return serials;
	}

	/// Stores a command of an earlier run, as the processor writes it.
	void StoreCommand(int32_t serial, uint32_t crc, std::optional<int32_t> hash)
	{
		SaveSystem::Command command;
		command.SerialNumber = serial;
		// The payload names its serial, such as "stored2", so a replayed command can be told apart
		// from one issued by the test.
		command.SerializedCommandData =
			C::PackCommand(S::BestiaryModule_SetItemSeen{"stored" + std::to_string(serial)});
		command.SharedLogicCrc = crc;
		command.DefinitionsVersion = 5;
		// No hash stands for a command inside a group; the last command of a group has one.
		command.Hash = hash;
		// The same moment at which the fixture's device clock starts.
		command.Timestamp = 638400000000000000;
		ASSERT_TRUE(storage->AddCommand(command));
	}

	std::string LastBestiaryCall() const
	{
		// "none" means that no command has reached the module yet.
		return core->GetModule<Fixture::BestiaryModule>()->State.LastCall.value_or("none");
	}

	std::filesystem::path dir;
	std::unique_ptr<SQLiteStorage::Storage> database;
	std::unique_ptr<SwitchableStorage> storage;
	std::unique_ptr<FixtureCore> core;
	// The real clock drives time-outs and frame times, while the device clock supplies the stamps
	// of commands. They move independently of each other.
	platform::core::ManualClock realTime;
	platform::runtime::ManualClock deviceClock{*platform::runtime::DateTime::FromTicks(638400000000000000)};
	std::unique_ptr<platform::http::FakeTransport> transport;
	std::unique_ptr<Backend::RequestQueue> queue;
	std::unique_ptr<CommandProcessor> processor;
	Event<const std::string&>::Handler criticalHandler;
	std::vector<std::string> criticalErrors;
	int syncFinished = 0;
};

TEST_F(CommandProcessorTest, LocalStateModeSavesTheProfileAndSendsNothing)
{
	StoreCommand(1, 77, 123); // a leftover log is ignored in this mode
	Start(SettingsFor(Mode::LocalState));
	C::BestiaryModule::SetItemSeen("wolf");
	C::BestiaryModule::SetItemSeen("bear");
	// Issuing a command changes the core in memory and writes nothing; the write belongs to the
	// sync step.
	EXPECT_FALSE(storage->UserProfile().has_value());

	Frame();
	EXPECT_EQ(storage->UserProfile(), core->SerializedState());
	EXPECT_EQ(core->CommandSerialNumber(), 2);
	EXPECT_TRUE(processor->RAMBuffer().commandsList->empty());
	// Two commands cost one write, because the whole profile is saved once for the frame.
	EXPECT_EQ(syncFinished, 1);
	for (int frame = 0; frame < 3; ++frame)
	{
		Frame();
	}
	EXPECT_EQ(syncFinished, 1) << "no commands, no further writes";
	EXPECT_TRUE(transport->Sent().empty());
	// The old log is neither replayed nor removed, which is also why the serial above is 2 and not
	// 3.
	EXPECT_EQ(StoredSerials(), std::vector<int32_t>{1});
}

TEST_F(CommandProcessorTest, DirectModeSendsOneBatchPerFrameAndKeepsItUntilConfirmed)
{
	Start(SettingsFor(Mode::Direct));
	C::BestiaryModule::SetItemSeen("a");
	C::BestiaryModule::SetItemSeen("b");
	C::BestiaryModule::SetItemSeen("c");
	Frame();

	auto sent = SentBatches();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(SerialsOf(*sent[0].Batch.commandsList), (std::vector<int32_t>{1, 2, 3}));
	// In this mode the batch has no hash of its own; the state's hash travels in the request
	// header instead.
	EXPECT_EQ(sent[0].Batch.controlHash, 0);
	EXPECT_EQ(sent[0].Batch.SharedLogicCrc, 77u);
	EXPECT_EQ(sent[0].Batch.DefinitionsVersion, 5u);
	ASSERT_TRUE(sent[0].Header.ProcessCommandsBatchRequest.has_value());
	EXPECT_EQ(sent[0].Header.ProcessCommandsBatchRequest->hashCode, core->GetStateControlHash());
	EXPECT_EQ(sent[0].Header.ProcessCommandsBatchRequest->CommandCount, 3);
	EXPECT_EQ(sent[0].Header.ProcessCommandsBatchRequest->IsEditor, core->IsDebug());
	EXPECT_FALSE(sent[0].Batch.IsEditor) << "the batch's own flag is never set";
	EXPECT_EQ(sent[0].State, core->SerializedState());
	EXPECT_EQ(storage->UserProfile(), core->SerializedState());
	EXPECT_EQ(StoredSerials(), (std::vector<int32_t>{1, 2, 3})) << "kept in the log until confirmed";

	// While 1 to 3 are in flight, new commands stay in memory. They reach the log when their own
	// batch is made.
	C::BestiaryModule::SetItemSeen("d");
	C::BestiaryModule::SetItemSeen("e");
	Frame();
	Frame();
	EXPECT_EQ(transport->Sent().size(), 1u) << "one batch in flight at a time";
	EXPECT_EQ(SerialsOf(*processor->RAMBuffer().commandsList), (std::vector<int32_t>{4, 5}));

	Reply(S::ResponseCode::OK, std::nullopt);
	// This one frame removes 1 to 3 from the log, writes 4 and 5 and sends them.
	Frame();
	sent = SentBatches();
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(SerialsOf(*sent[1].Batch.commandsList), (std::vector<int32_t>{4, 5}));
	EXPECT_EQ(StoredSerials(), (std::vector<int32_t>{4, 5}));
	Reply(S::ResponseCode::OK, std::nullopt);
	Frame();
	EXPECT_TRUE(StoredSerials().empty());
	EXPECT_FALSE(processor->HasBatchInFlight());
}

TEST_F(CommandProcessorTest, BatchesLeaveBySizeAndAfterTheStrictTimeOut)
{
	CommandProcessorSettings bySize = SettingsFor(Mode::Direct);
	bySize.CommandsBatchSize = 5;
	Start(bySize);
	// Four commands over four frames stay below the size of 5, so neither the backend nor the
	// stored profile sees them yet. The fifth makes the batch leave in its own frame.
	for (int command = 0; command < 4; ++command)
	{
		C::BestiaryModule::SetItemSeen("m" + std::to_string(command));
		Frame();
	}
	EXPECT_TRUE(transport->Sent().empty());
	EXPECT_FALSE(storage->UserProfile().has_value());
	C::BestiaryModule::SetItemSeen("m4");
	Frame();
	ASSERT_EQ(SentBatches().size(), 1u);
	EXPECT_EQ(SentBatches()[0].Batch.commandsList->size(), 5u);
	Shutdown();

	CommandProcessorSettings byTime = SettingsFor(Mode::Direct);
	byTime.CommandsSyncTimeout = 2.0f;
	Start(byTime);
	C::BestiaryModule::SetItemSeen("t0");
	// The sync step is called directly because Frame would add 1/60 s and blur the limit. The
	// waiting time has to be greater than the time-out, so 2.0 s is not enough and the smallest
	// further step is.
	realTime.AdvanceSeconds(2.0);
	processor->SyncCommands();
	EXPECT_FALSE(processor->HasBatchInFlight()) << "exactly the time-out is not enough";
	realTime.Advance(1);
	processor->SyncCommands();
	EXPECT_TRUE(processor->HasBatchInFlight());
}

TEST_F(CommandProcessorTest, SuspendedSyncBuffersAndResumesAtOnce)
{
	Start(SettingsFor(Mode::Direct));
	processor->SetSyncAllowed(false);
	C::BestiaryModule::SetItemSeen("a");
	C::BestiaryModule::SetItemSeen("b");
	Frame();
	EXPECT_TRUE(transport->Sent().empty());
	EXPECT_EQ(processor->RAMBuffer().commandsList->size(), 2u);
	// Allowing the sync runs the step at once, without waiting for a frame. The queue still needs
	// its own update to put the batch on the wire.
	processor->SetSyncAllowed(true);
	EXPECT_TRUE(processor->HasBatchInFlight());
	queue->Update();
	ASSERT_EQ(transport->Sent().size(), 1u);
	EXPECT_EQ(SentBatches()[0].Batch.commandsList->size(), 2u);
}

TEST_F(CommandProcessorTest, OfflineLogModeWritesGroupsAndSendsTheStoredLog)
{
	Start(SettingsFor(Mode::OfflineLog));
	C::BestiaryModule::SetItemSeen("a");
	C::BestiaryModule::SetItemSeen("b");
	// Taken right after the second command, since this hash has to appear in the log, in the batch
	// and in the header.
	const int32_t hashAfterB = core->GetStateControlHash();
	Frame();

	auto log = StoredLog();
	ASSERT_EQ(log.size(), 2u);
	EXPECT_FALSE(log[0].Hash.has_value()) << "only the last command of a group has a hash";
	EXPECT_EQ(log[1].Hash, hashAfterB);
	EXPECT_EQ(log[1].SharedLogicCrc, 77u);
	auto sent = SentBatches();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(SerialsOf(*sent[0].Batch.commandsList), (std::vector<int32_t>{1, 2}));
	EXPECT_EQ(sent[0].Batch.controlHash, hashAfterB);
	EXPECT_EQ(sent[0].Header.ProcessCommandsBatchRequest->hashCode, hashAfterB);

	// Unlike Direct mode, a new command goes to the log in the next frame even though a batch is
	// in flight; only its sending waits.
	C::BestiaryModule::SetItemSeen("c");
	Frame();
	log = StoredLog();
	ASSERT_EQ(log.size(), 3u) << "written while the batch is in flight";
	EXPECT_EQ(log[2].Hash, core->GetStateControlHash());
	EXPECT_EQ(transport->Sent().size(), 1u);

	// The reply removes 1 and 2 from the log; what is left, command 3, is the next batch.
	Reply(S::ResponseCode::OK, std::nullopt);
	Frame();
	sent = SentBatches();
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(SerialsOf(*sent[1].Batch.commandsList), std::vector<int32_t>{3});
	EXPECT_EQ(StoredSerials(), std::vector<int32_t>{3});
	Reply(S::ResponseCode::OK, std::nullopt);
	Frame();
	EXPECT_TRUE(StoredSerials().empty());
}

TEST_F(CommandProcessorTest, BatchCarriesTheStateAsItIsWhenSent)
{
	for (const Mode mode : {Mode::OfflineLog, Mode::Direct})
	{
		if (mode != Mode::OfflineLog)
		{
			// Calling the fixture's steps by hand gives the second mode an empty database and a
			// new core.
			TearDown();
			SetUp();
		}
		Start(SettingsFor(mode));
		C::BestiaryModule::SetItemSeen("a");
		Frame();
		auto sent = SentBatches();
		ASSERT_EQ(sent.size(), 1u);
		EXPECT_EQ(sent[0].State, core->SerializedState());
		EXPECT_EQ(storage->UserProfile(), sent[0].State) << "the stored profile is the one sent";
		EXPECT_EQ(sent[0].Header.ProcessCommandsBatchRequest->hashCode, core->GetStateControlHash());

		// A command issued when the log write is reported runs before the batch leaves: the batch still ends at
		// the stored command and its hash, and carries the state as it is then.
		Reply(S::ResponseCode::OK, std::nullopt);
		C::BestiaryModule::SetItemSeen("b");
		// Read before the late command exists, so it is the hash of the last command in the batch
		// and not of the state at sending.
		const int32_t hashAfterB = core->GetStateControlHash();
		bool issued = false;
		processor->OnSyncFinished.AddCallable(
			[&issued]
			{
				// The handler runs on each finished write, and its own command leads to another
				// one; the flag lets it issue just one command.
				if (!std::exchange(issued, true))
				{
					C::BestiaryModule::SetItemSeen("late");
				}
			});
		// In this frame the reply confirms 1, the sync step writes 2 and reports it, the handler
		// runs "late" as command 3, and then the batch leaves.
		Frame();
		sent = SentBatches();
		ASSERT_EQ(sent.size(), 2u);
		EXPECT_EQ(SerialsOf(*sent[1].Batch.commandsList), std::vector<int32_t>{2});
		EXPECT_EQ(sent[1].Header.ProcessCommandsBatchRequest->hashCode, hashAfterB);
		EXPECT_EQ(LastBestiaryCall(), "SetItemSeen(\"late\")");
		EXPECT_EQ(sent[1].State, core->SerializedState()) << "the state after the late command";
		// The stored profile was written before the late command ran, so it is one command behind
		// the state that was sent.
		EXPECT_NE(sent[1].State, storage->UserProfile());
	}
}

TEST_F(CommandProcessorTest, StoredLogSpanningTwoVersionsIsSentInParts)
{
	// A batch carries one version and ends at a command with a hash. Commands 1 and 2 share
	// version 76 and end with hash 1111; command 3 has version 77 and waits for the next batch.
	StoreCommand(1, 76, std::nullopt);
	StoreCommand(2, 76, 1111);
	StoreCommand(3, 77, 2222);
	Start(SettingsFor(Mode::OfflineLog));
	EXPECT_EQ(core->CommandSerialNumber(), 3) << "the stored commands were replayed";
	Frame();
	auto sent = SentBatches();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(SerialsOf(*sent[0].Batch.commandsList), (std::vector<int32_t>{1, 2}));
	EXPECT_EQ(sent[0].Batch.SharedLogicCrc, 76u);
	EXPECT_EQ(sent[0].Batch.controlHash, 1111);
	// The second part leaves only after the first is confirmed, which keeps the backend's order of
	// serials.
	Reply(S::ResponseCode::OK, std::nullopt);
	Frame();
	sent = SentBatches();
	ASSERT_EQ(sent.size(), 2u);
	EXPECT_EQ(SerialsOf(*sent[1].Batch.commandsList), std::vector<int32_t>{3});
	EXPECT_EQ(sent[1].Batch.SharedLogicCrc, 77u);
	EXPECT_EQ(sent[1].Batch.controlHash, 2222);
}

TEST_F(CommandProcessorTest, StoredLogWithoutItsHashesStopsBeforeSending)
{
	struct Case
	{
		std::vector<std::pair<uint32_t, std::optional<int32_t>>> Stored;
		std::string Expected;
	};
	// In the first row the log ends without a hash. In the second the version changes from 76 to
	// 77 after a command that has none, so the first part could not be closed. Both stop the
	// processor before anything is sent.
	const std::vector<Case> cases = {
		{{{77, std::nullopt}, {77, std::nullopt}}, "Can't find command hash in last command: #1"},
		{{{76, std::nullopt}, {77, 5}}, "Command version changed, but I can't find command hash in prev command: #1"},
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.Expected);
		// A new core and an emptied log let each row start again at serial 1.
		core = MakeCore(ProfileOf(PlayerText));
		criticalErrors.clear();
		ASSERT_TRUE(storage->RemoveCommandsRange(1, 100).has_value());
		for (std::size_t index = 0; index < testCase.Stored.size(); ++index)
		{
			StoreCommand(static_cast<int32_t>(index) + 1, testCase.Stored[index].first, testCase.Stored[index].second);
		}
		Start(SettingsFor(Mode::OfflineLog));
		Frame();
		// The second frame shows that a stopped processor neither reports again nor sends.
		Frame();
		EXPECT_TRUE(transport->Sent().empty());
		EXPECT_EQ(processor->State(), CommandProcessorState::StoppedAfterCriticalError);
		ASSERT_EQ(criticalErrors.size(), 1u);
		EXPECT_EQ(criticalErrors[0], testCase.Expected);
		Shutdown();
	}
}

TEST_F(CommandProcessorTest, ProfileReplacingRepliesStoreOnlyThisPlayersProfile)
{
	// Made from a core that has run no command, so it differs from the player's own state once "a"
	// has run. That makes it visible which of the two was stored.
	const std::vector<uint8_t> serverProfile = MakeCore(ProfileOf(PlayerText))->SerializedState();
	const std::vector<uint8_t> strangerProfile = MakeCore(ProfileOf(OtherPlayerText))->SerializedState();
	struct Case
	{
		S::ResponseCode Code;
		S::NullableBytes Profile;
		bool Stored;
	};
	// Three codes replace the profile when the reply holds one of this player. A profile of
	// another player, bytes that are no profile, and a missing profile leave the stored data
	// alone.
	const std::vector<Case> cases = {
		{S::ResponseCode::HASH_CHECK_FAILED, serverProfile, true},
		{S::ResponseCode::LOST_COMMANDS, serverProfile, true},
		{S::ResponseCode::WRONG_SESSION, serverProfile, true},
		{S::ResponseCode::HASH_CHECK_FAILED, strangerProfile, false},
		{S::ResponseCode::HASH_CHECK_FAILED, std::vector<uint8_t>{0xc1, 0x00}, false},
		{S::ResponseCode::WRONG_SESSION, std::nullopt, false},
	};
	for (std::size_t index = 0; index < cases.size(); ++index)
	{
		SCOPED_TRACE(index);
		const Case& testCase = cases[index];
		core = MakeCore(ProfileOf(PlayerText));
		ASSERT_TRUE(storage->RemoveCommandsRange(1, 100).has_value());
		Start(SettingsFor(Mode::Direct));
		C::BestiaryModule::SetItemSeen("a");
		Frame();
		const std::vector<uint8_t> ownProfile = core->SerializedState();
		Reply(testCase.Code, testCase.Profile);
		Frame();

		// The block applies to all rows, even when the reply's profile was not taken: the backend
		// has already disowned the state in memory.
		EXPECT_TRUE(processor->BlockedUntilGameRestart());
		EXPECT_EQ(storage->UserProfile(), testCase.Stored ? serverProfile : ownProfile);
		EXPECT_EQ(StoredSerials(), testCase.Stored ? std::vector<int32_t>{} : std::vector<int32_t>{1})
			<< "the log is wiped only together with a stored server profile";
		// While blocked, a command that returns a value gives false and one without a result does
		// nothing; neither takes a serial.
		EXPECT_FALSE(C::ZarnokPremiumShopModule::Buy("gem"));
		C::BestiaryModule::SetItemSeen("b");
		EXPECT_EQ(core->CommandSerialNumber(), 1);
		Frame();
		Frame();
		EXPECT_EQ(transport->Sent().size(), 1u);
		Shutdown();
	}
}

TEST_F(CommandProcessorTest, ProfileReplacingCodesCountOnTheReplyToAnyRequest)
{
	const std::vector<uint8_t> serverProfile = MakeCore(ProfileOf(PlayerText))->SerializedState();
	Start(SettingsFor(Mode::Direct));
	S::Request header;
	header.SyncTime = S::SyncTime{};
	// Queued ahead of the batch, so the single scripted reply answers this request and not the
	// batch.
	ASSERT_NE(queue->SendRequest("SyncTime", header, nullptr, std::nullopt, std::nullopt, false), nullptr);
	C::BestiaryModule::SetItemSeen("a");
	Frame();
	Reply(S::ResponseCode::WRONG_SESSION, serverProfile);
	Frame();
	EXPECT_TRUE(processor->BlockedUntilGameRestart());
	EXPECT_EQ(storage->UserProfile(), serverProfile);
	EXPECT_TRUE(StoredSerials().empty()) << "the log goes with the replaced profile";
	// The batch was built on the profile that has just been replaced, so it must not be sent or
	// confirmed any more.
	EXPECT_FALSE(processor->HasBatchInFlight()) << "the batch in flight was cancelled";
	C::BestiaryModule::SetItemSeen("b");
	EXPECT_EQ(core->CommandSerialNumber(), 1);
	Shutdown();
}

// Every other code is the request queue's event processor's to handle (it freezes the queue and shows a dialog):
// the processor keeps going, the refused batch waits in the log and goes out again at the next due step.
TEST_F(CommandProcessorTest, OtherRefusalsChangeNothingAndTheBatchIsSentAgain)
{
	struct Case
	{
		Mode RunMode;
		S::ResponseCode Code;
	};
	const std::vector<Case> cases = {
		{Mode::Direct, S::ResponseCode::WRONG_REQUEST_DATA},
		{Mode::OfflineLog, S::ResponseCode::WRONG_REQUEST_DATA},
		{Mode::OfflineLog, S::ResponseCode::WRONG_COMMAND_ORDER},
		{Mode::Direct, S::ResponseCode::SERVER_MAINTENANCE},
		{Mode::OfflineLog, S::ResponseCode::UNSUPPORTED_COMMANDS},
	};
	for (std::size_t index = 0; index < cases.size(); ++index)
	{
		SCOPED_TRACE(index);
		const Case& testCase = cases[index];
		core = MakeCore(ProfileOf(PlayerText));
		criticalErrors.clear();
		ASSERT_TRUE(storage->RemoveCommandsRange(1, 100).has_value());
		Start(SettingsFor(testCase.RunMode));
		C::BestiaryModule::SetItemSeen("a");
		C::BestiaryModule::SetItemSeen("b");
		Frame();
		C::BestiaryModule::SetItemSeen("c"); // buffered while the batch is in flight
		// Taken after "c", so the comparison below also shows that the buffered command was saved,
		// and that the new profile in the reply was ignored.
		const std::vector<uint8_t> ownProfile = core->SerializedState();
		Reply(testCase.Code, MakeCore(ProfileOf(PlayerText))->SerializedState());
		// In one frame the refusal frees the batch, the sync step adds 3 to the log, and 1, 2 and
		// 3 leave together.
		Frame();

		EXPECT_EQ(processor->State(), CommandProcessorState::Ready);
		EXPECT_TRUE(criticalErrors.empty());
		EXPECT_EQ(storage->UserProfile(), ownProfile) << "the reply's profile is not taken";
		const auto sent = SentBatches();
		ASSERT_EQ(sent.size(), 2u);
		EXPECT_EQ(SerialsOf(*sent[1].Batch.commandsList), (std::vector<int32_t>{1, 2, 3}))
			<< "the refused and the buffered commands leave again, in order";
		Reply(S::ResponseCode::OK, std::nullopt);
		Frame();
		EXPECT_TRUE(StoredSerials().empty());
		EXPECT_EQ(core->CommandSerialNumber(), 3);
		Shutdown();
	}
}

TEST_F(CommandProcessorTest, TimedOutBatchIsRetriedAndEveryCommandLeavesOnce)
{
	Start(SettingsFor(Mode::Direct));
	C::BestiaryModule::SetItemSeen("a");
	Frame();
	C::BestiaryModule::SetItemSeen("b");
	// The first frame sees the time-out; the retry goes out only after the delay has passed as
	// well.
	realTime.AdvanceSeconds(Backend::RequestQueue::ConnectionTimeout + 1.0);
	Frame();
	realTime.AdvanceSeconds(Backend::RequestQueue::RetryDelay);
	Frame();
	ASSERT_EQ(transport->Sent().size(), 2u) << "the same batch, once more after the time-out";
	// The retry repeats the same bytes, so "b", issued in the meantime, is not slipped into it.
	EXPECT_EQ(transport->Sent()[0].Body, transport->Sent()[1].Body);
	EXPECT_TRUE(processor->HasBatchInFlight());

	// The first reply confirms command 1 and lets command 2 leave; the second confirms that one.
	// This gives three requests for two commands.
	Reply(S::ResponseCode::OK, std::nullopt);
	Frame();
	Reply(S::ResponseCode::OK, std::nullopt);
	Frame();
	const auto sent = SentBatches();
	ASSERT_EQ(sent.size(), 3u);
	EXPECT_EQ(SerialsOf(*sent[2].Batch.commandsList), std::vector<int32_t>{2});
	EXPECT_TRUE(StoredSerials().empty());
}

TEST_F(CommandProcessorTest, RestartResumesUnsentCommandsBeforeNewSerials)
{
	struct Case
	{
		Mode RunMode;
		bool FromBackend;
		int32_t ServerSerial; // serial of the backend's profile in the second run
		std::vector<int32_t> FirstBatch;
	};
	// With a profile from the backend that already contains serials 1 and 2, only 3 is left to
	// send. In the other rows the backend has confirmed nothing, so all three leave again.
	const std::vector<Case> cases = {
		{Mode::OfflineLog, false, 0, {1, 2, 3}}, {Mode::OfflineLog, true, 0, {1, 2, 3}},
		{Mode::OfflineLog, true, 2, {3}},        {Mode::Direct, false, 0, {1, 2, 3}},
		{Mode::Direct, true, 0, {1, 2, 3}},
	};
	for (std::size_t index = 0; index < cases.size(); ++index)
	{
		SCOPED_TRACE(index);
		const Case& testCase = cases[index];
		core = MakeCore(ProfileOf(PlayerText));
		ASSERT_TRUE(storage->RemoveCommandsRange(1, 100).has_value());
		Start(SettingsFor(testCase.RunMode));
		C::BestiaryModule::SetItemSeen("a");
		C::BestiaryModule::SetItemSeen("b");
		Frame(); // 1, 2 in flight
		C::BestiaryModule::SetItemSeen("c");
		// Command 3 was still in memory; this writes it to storage without sending it.
		ASSERT_TRUE(processor->SaveBufferedCommands()); // quit
		const int32_t hashBeforeQuit = core->GetStateControlHash();
		Shutdown();

		if (testCase.FromBackend)
		{
			core = MakeCore(ProfileOf(PlayerText));
			const auto stored = StoredLog();
			std::vector<SharedLogicBase::Command> known;
			for (int32_t serial = 1; serial <= testCase.ServerSerial; ++serial)
			{
				// Serials start at 1 and indexes at 0. Replaying the first ServerSerial commands
				// on a new core gives the profile that the backend would hold.
				const auto& command = stored[static_cast<std::size_t>(serial - 1)];
				known.push_back({command.Timestamp, command.SerialNumber, command.SerializedCommandData});
			}
			core->ApplyCommands(known);
		}
		else
		{
			const auto bytes = storage->UserProfile();
			ASSERT_TRUE(bytes.has_value());
			// The old core's serializer reads the bytes before the assignment replaces that core.
			core = MakeCore(core->Serializer().Deserialize<S::UserProfile>(*bytes));
		}
		CommandProcessorSettings settings = SettingsFor(testCase.RunMode);
		settings.ProfileFromBackend = testCase.FromBackend;
		Start(settings);
		// Whatever the starting profile, the processor catches up to serial 3 and to the same hash
		// as before the quit. A command already contained in the profile must not run a second
		// time.
		EXPECT_EQ(core->CommandSerialNumber(), 3);
		EXPECT_EQ(core->GetStateControlHash(), hashBeforeQuit);
		EXPECT_EQ(LastBestiaryCall(), "SetItemSeen(\"c\")");
		Frame();
		const auto sent = SentBatches();
		ASSERT_EQ(sent.size(), 1u);
		EXPECT_EQ(SerialsOf(*sent[0].Batch.commandsList), testCase.FirstBatch);
		EXPECT_EQ(sent[0].Header.ProcessCommandsBatchRequest->hashCode, hashBeforeQuit);
		// The next serial follows the resumed ones; using 3 again would clash with the command in
		// the log.
		C::BestiaryModule::SetItemSeen("d");
		EXPECT_EQ(core->CommandSerialNumber(), 4);
		Reply(S::ResponseCode::OK, std::nullopt);
		Frame();
		ASSERT_EQ(SentBatches().size(), 2u);
		EXPECT_EQ(SerialsOf(*SentBatches()[1].Batch.commandsList), std::vector<int32_t>{4});
		EXPECT_TRUE(criticalErrors.empty());
		Shutdown();
	}
}

TEST_F(CommandProcessorTest, StorageFailureStopsReportsOnceAndKeepsTheCommands)
{
	for (Mode mode : {Mode::LocalState, Mode::Direct, Mode::OfflineLog})
	{
		SCOPED_TRACE(static_cast<int>(mode));
		core = MakeCore(ProfileOf(PlayerText));
		criticalErrors.clear();
		Start(SettingsFor(mode));
		// Switched on after Start, so the failure hits the first sync step and not the setup.
		storage->FailWrites = true;
		C::BestiaryModule::SetItemSeen("a");
		Frame();
		EXPECT_EQ(processor->State(), CommandProcessorState::StoppedAfterCriticalError);
		ASSERT_EQ(criticalErrors.size(), 1u);
		EXPECT_TRUE(criticalErrors[0].starts_with("Something went really wrong during operating with storage: "));
		EXPECT_TRUE(transport->Sent().empty());
		// The command has run in the core but is not stored, so the buffer holds its only copy.
		EXPECT_EQ(processor->RAMBuffer().commandsList->size(), 1u) << "nothing dropped";

		C::BestiaryModule::SetItemSeen("b");
		Frame();
		EXPECT_EQ(core->CommandSerialNumber(), 1) << "refused after the failure";
		EXPECT_EQ(criticalErrors.size(), 1u) << "reported once";

		storage->FailWrites = false;
		// Saving works even in the stopped state, so commands can still be kept at quit once the
		// storage has recovered.
		EXPECT_TRUE(processor->SaveBufferedCommands());
		// Without a log the proof is the saved profile; the other two modes are judged by the log.
		if (mode == Mode::LocalState)
		{
			EXPECT_EQ(storage->UserProfile(), core->SerializedState());
		}
		else
		{
			EXPECT_EQ(StoredSerials(), std::vector<int32_t>{1});
		}
		Shutdown();
		ASSERT_TRUE(storage->RemoveCommandsRange(1, 100).has_value());
	}
}

TEST_F(CommandProcessorTest, NestedCommandIsRefusedWhileEventHandlersMayIssueCommands)
{
	Start(SettingsFor(Mode::Direct));
	std::string nestedError;
	// This event fires while the command is still being processed, so a command issued from it is
	// refused with an exception. The test for serial 1 keeps the handler to one attempt, as it
	// also runs for the later command.
	processor->OnCommandProcessed.AddCallable(
		[&]
		{
			if (core->CommandSerialNumber() != 1)
			{
				return;
			}
			try
			{
				C::BestiaryModule::SetItemSeen("nested");
			}
			catch (const std::logic_error& error)
			{
				nestedError = error.what();
			}
		});
	std::vector<int32_t> eventSerials;
	// Registered before the handler below, so that one runs only if the exception is contained.
	core->OnExecuteScheduled().AddCallable([&] { throw std::runtime_error("a broken subscriber"); });
	core->OnExecuteScheduled().AddCallable(
		[&]
		{
			eventSerials.push_back(core->CommandSerialNumber());
			// At this point commands are allowed again. Without the test for serial 1 every such
			// command would raise the event and issue another, without end.
			if (core->CommandSerialNumber() == 1)
			{
				C::UserIdentityModule::SetNickname("from event");
			}
		});
	bool finished = false;
	EXPECT_TRUE(std::any_cast<bool>(processor->ExecuteCommandThen(C::PackCommand(S::ZarnokPremiumShopModule_Buy{"gem"}),
	                                                              [&] { finished = true; })));

	EXPECT_EQ(nestedError, CommandProcessor::NestedCommandMessage);
	EXPECT_TRUE(finished) << "a failing event handler does not skip the rest of the pass";
	// Buy is serial 1; its event issues SetNickname as serial 2, which raises the event once more.
	EXPECT_EQ(eventSerials, (std::vector<int32_t>{1, 2}));
	EXPECT_EQ(core->GetModule<Fixture::UserIdentityModule>()->State.LastCall, "SetNickname(\"from event\")");
	// The nested command did not touch the module at all.
	EXPECT_EQ(LastBestiaryCall(), "none");
	EXPECT_EQ(processor->State(), CommandProcessorState::Ready);
	Frame();
	ASSERT_EQ(SentBatches().size(), 1u);
	EXPECT_EQ(SerialsOf(*SentBatches()[0].Batch.commandsList), (std::vector<int32_t>{1, 2}));
}

TEST_F(CommandProcessorTest, ThrowingCommandIsNeitherSavedNorSent)
{
	for (Mode mode : {Mode::LocalState, Mode::OfflineLog})
	{
		SCOPED_TRACE(static_cast<int>(mode));
		core = MakeCore(ProfileOf(PlayerText));
		criticalErrors.clear();
		CommandProcessorSettings settings = SettingsFor(mode);
		// With a size of 5 the good command is still in the buffer when the next one throws, so it
		// is the handling of the failure that has to save it.
		settings.CommandsBatchSize = 5;
		Start(settings);
		C::BestiaryModule::SetItemSeen("good");
		const int32_t goodHash = core->GetStateControlHash();
		const std::vector<uint8_t> goodState = core->SerializedState();
		try
		{
			C::BestiaryModule::SetItemSeen("throw");
			ADD_FAILURE() << "the failure must reach the caller";
		}
		catch (const SharedLogic::CommandFailedError& error)
		{
			EXPECT_STREQ(error.what(), PlayerText) << "the text names the player";
			try
			{
				// Rethrows the module's own exception when there is one inside; otherwise the call
				// returns and the next line fails the test.
				std::rethrow_if_nested(error);
				ADD_FAILURE() << "the module's exception is nested";
			}
			catch (const std::runtime_error& inner)
			{
				EXPECT_STREQ(inner.what(), "fixture failure in SetItemSeen");
			}
		}
		EXPECT_EQ(core->CommandSerialNumber(), 1) << "the failed command's serial is given back";
		EXPECT_EQ(LastBestiaryCall(), "SetItemSeen(\"good\")");
		EXPECT_EQ(processor->State(), CommandProcessorState::StoppedAfterCriticalError);
		ASSERT_EQ(criticalErrors.size(), 1u);
		EXPECT_TRUE(criticalErrors[0].starts_with(SharedLogicBase::CriticalErrorPrefix));
		EXPECT_NE(criticalErrors[0].find("fixture failure in SetItemSeen"), std::string::npos);
		// The stored profile is the state from before the failed command, without any part of its
		// change.
		EXPECT_EQ(storage->UserProfile(), goodState);
		if (mode == Mode::OfflineLog)
		{
			const auto log = StoredLog();
			ASSERT_EQ(log.size(), 1u) << "the good command is kept, the failed one is not";
			// The good command became the last of its group, so it is written with a hash.
			EXPECT_EQ(log[0].Hash, goodHash);
		}

		C::BestiaryModule::SetItemSeen("later");
		Frame();
		EXPECT_EQ(core->CommandSerialNumber(), 1);
		EXPECT_EQ(criticalErrors.size(), 1u);
		EXPECT_TRUE(transport->Sent().empty());
		Shutdown();
		ASSERT_TRUE(storage->RemoveCommandsRange(1, 100).has_value());
	}
}

TEST_F(CommandProcessorTest, FrozenQueueRefusesCommandsAndReportsOnce)
{
	Start(SettingsFor(Mode::Direct));
	C::BestiaryModule::SetItemSeen("a");
	// Command "a" is still in memory at this point, as no frame has run.
	queue->Freeze();
	// The first refused command reports the error; the second is refused without another report.
	EXPECT_FALSE(C::ZarnokPremiumShopModule::Buy("gem"));
	C::BestiaryModule::SetItemSeen("b");
	EXPECT_EQ(core->CommandSerialNumber(), 1);
	ASSERT_EQ(criticalErrors.size(), 1u);
	EXPECT_EQ(criticalErrors[0], "CRITICAL EXCEPTION IN SHARED LOGIC: request queue is frozen");
	// No sync step took place, so the refusal itself wrote the buffer to the log.
	EXPECT_EQ(StoredSerials(), std::vector<int32_t>{1}) << "the buffered command is kept";
}

// The backend refuses a command stamped before the previous one, so a clock that steps back (the shared time after
// a resynchronising reply, a device clock the player turned back) never makes the stamps go back: not within a run,
// and not below the last command resumed from the log of an earlier run.
TEST_F(CommandProcessorTest, StampsNeverGoBackWhenTheClockDoes)
{
	using platform::runtime::TimeSpan;
	const int64_t stored = deviceClock.UtcNow().Ticks();
	StoreCommand(1, 77, 123);
	deviceClock.Advance(TimeSpan::FromWholeMinutes(-5));
	Start(SettingsFor(Mode::OfflineLog));
	// The clock now reads five minutes before the stored command, so the stored stamp is used
	// instead.
	EXPECT_EQ(processor->CommandTimestamp(), stored);
	C::BestiaryModule::SetItemSeen("wolf");
	deviceClock.Advance(TimeSpan::FromWholeMinutes(10));
	const int64_t later = deviceClock.UtcNow().Ticks();
	C::BestiaryModule::SetItemSeen("bear");
	deviceClock.Advance(TimeSpan::FromWholeSeconds(-30));
	C::BestiaryModule::SetItemSeen("fox");

	std::vector<int64_t> stamps;
	for (const auto& command : *processor->RAMBuffer().commandsList)
	{
		stamps.push_back(command.value().Timestamp);
	}
	// A stamp is the later of the clock and the last stamp. "wolf" gets the stored time T although
	// the clock reads T - 5 min, "bear" gets T + 5 min, and "fox" keeps that value although the
	// clock has gone back by 30 s. Equal stamps are allowed.
	EXPECT_EQ(stamps, (std::vector<int64_t>{stored, later, later}));
}

} // namespace
