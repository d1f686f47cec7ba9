// One command through the client's command processor in offline-log mode (batch size 1, the sync step after every
// command, a real SQLite storage) on the shipped design data, timed side by side with two references on the same
// profile, command by command: serialising the profile and computing its control hash, and the durability floor
// (signing the command row and the profile and one SQLite commit of both). The counters give the median times,
// `engine_us` (the same command applied to a bare core, the processor's first step), `ratio` = command /
// (serialise + hash + floor) of the medians and `ratio_of_means`. The arguments set the profile's size (`profile_bytes`): the commands played before
// timing, and the bytes of an entry under a module name this build does not know, which the profile carries and
// writes unchanged (the scenario keeps a player's own states near 3 KB).
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/Command.h"
#include "backend/storage/SQLiteStorage.h"
#include "backend/storage/SqliteDatabase.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/runtime/Clock.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/processor/CommandProcessor.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/fixtures/backend/MetaCommandScenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace
{

using TavrikLib::SharedLogic::SharedLogicCore;
using TavrikLib::SharedLogicBase::Command;
using Clock = std::chrono::steady_clock;

constexpr const char* Key = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
constexpr const char* PlayerText = "6f9619ff-8b86-d011-b42d-00cf4fc964ff";
constexpr uint32_t SharedLogicCrc = 77;
constexpr uint32_t DefinitionsVersion = 5;

double Microseconds(Clock::duration span)
{
	return std::chrono::duration<double, std::micro>(span).count();
}

Zarnok::Definitions CopyOf(const Zarnok::Definitions& definitions)
{
	Zarnok::Definitions copy = Zarnok::Definitions::CloneTables(definitions);
	copy.OnAfterDeserialize();
	return copy;
}

/// Applies a command as the processor does; false (nothing changed, the serial given back) when the modules refuse.
bool Play(SharedLogicCore& core, const Command& command)
{
	try
	{
		core.Process(command);
	}
	catch (const std::exception&)
	{
		core.SetCommandSerialNumber(command.SerialNumber - 1);
		return false;
	}
	core.OnExecuteScheduled().Raise();
	core.ExecuteOrderedScheduledActions();
	return true;
}

/// What durability needs of a command and its profile: both signed, one transaction of the command row and the
/// profile row, committed, on a database set up as the storage's (WAL, synchronous NORMAL), statements kept.
class DurabilityFloor
{
public:
	explicit DurabilityFloor(const std::filesystem::path& path)
		: database(path)
	{
		database.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
		database.Execute("CREATE TABLE command (serial INTEGER PRIMARY KEY, data BLOB, crc INTEGER, definitions "
		                 "INTEGER, hash INTEGER, timestamp INTEGER); CREATE TABLE profile (id INTEGER PRIMARY KEY, "
		                 "data BLOB);");
		insert = std::make_unique<SaveSystem::SqliteStatement>(database,
		                                                       "INSERT INTO command VALUES (?, ?, ?, ?, ?, ?)");
		upsert = std::make_unique<SaveSystem::SqliteStatement>(database,
		                                                       "INSERT OR REPLACE INTO profile VALUES (1, ?)");
	}

	void Store(const SaveSystem::Command& command, std::span<const uint8_t> profile)
	{
		using TavrikLib::ServerShared::MessageCoder;
		const auto signature = MessageCoder::ComputeSignature(Wire::Encode(command));
		std::vector<uint8_t> row(signature.begin(), signature.end());
		row.insert(row.end(), command.SerializedCommandData.begin(), command.SerializedCommandData.end());
		database.Execute("BEGIN");
		insert->BindInt64(1, command.SerialNumber);
		insert->BindBlob(2, row);
		insert->BindInt64(3, command.SharedLogicCrc);
		insert->BindInt64(4, command.DefinitionsVersion);
		insert->BindInt64(5, command.Hash.value_or(0));
		insert->BindInt64(6, command.Timestamp);
		insert->Step();
		insert->Reset();
		upsert->BindBlob(1, MessageCoder::AddSignature(profile));
		upsert->Step();
		upsert->Reset();
		database.Execute("COMMIT");
	}

private:
	SaveSystem::SqliteDatabase database;
	std::unique_ptr<SaveSystem::SqliteStatement> insert;
	std::unique_ptr<SaveSystem::SqliteStatement> upsert;
};

/// The processor's core, a shadow core in the same state that tries each pick first (a refused command would stop
/// the processor), the storage and the floor's database in a temporary folder.
struct CommandPath
{
	CommandPath(int64_t warmUpCommands, int64_t carriedBytes)
	{
		TavrikLib::ServerShared::MessageCoder::SetAuthKey(Key);
		platform::core::Log::SetConsoleEnabled(false);
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-command-path-XXXXXX").string();
		if (mkdtemp(pattern.data()) == nullptr)
		{
			std::abort();
		}
		dir = pattern;
		definitions = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(
			std::filesystem::path(ZARNOK_DESIGN_ROOT) / "data" / "Definitions");
		S::UserProfile profile;
		const auto& id = platform::runtime::Guid::Parse(PlayerText).value().ToByteArray();
		profile.UserId = std::vector<uint8_t>(id.begin(), id.end());
		if (carriedBytes > 0)
		{
			S::EnsureModulesDict(profile).Set("RetiredModule",
			                                  std::vector<uint8_t>(static_cast<std::size_t>(carriedBytes), 0x5a));
		}
		core = std::make_unique<SharedLogicCore>(std::move(profile), CopyOf(definitions),
		                                         TavrikLib::SharedLogicBase::EngineOptions{false});
		for (int64_t played = 0; played < warmUpCommands;)
		{
			played += Play(*core, NextCommand(*core)) ? 1 : 0;
			deviceClock.Advance(platform::runtime::TimeSpan::FromWholeSeconds(7));
		}
		shadow = std::make_unique<SharedLogicCore>(Wire::DecodeOrThrow<S::UserProfile>(core->SerializedState()),
		                                           CopyOf(definitions),
		                                           TavrikLib::SharedLogicBase::EngineOptions{false});
		storage = std::make_unique<SQLiteStorage::Storage>(dir / "database.sqlite");
		floor = std::make_unique<DurabilityFloor>(dir / "floor.sqlite");
		TavrikLib::SharedLogic::CommandProcessorSettings settings;
		settings.UseLocalState = false;
		settings.EnableOfflineSharedLogic = true;
		settings.CommandsBatchSize = 1;
		settings.DontPackMultipleCommands = true;
		settings.SharedLogicCrc = SharedLogicCrc;
		settings.DefinitionsVersion = DefinitionsVersion;
		TavrikLib::SharedLogic::CommandProcessorServices services;
		services.SharedLogic = core.get();
		services.Storage = storage.get();
		services.RealTime = &realTime;
		services.DeviceClock = &deviceClock;
		processor = std::make_unique<TavrikLib::SharedLogic::CommandProcessor>(settings, services);
	}

	~CommandPath()
	{
		processor.reset();
		storage.reset();
		floor.reset();
		std::error_code error;
		std::filesystem::remove_all(dir, error);
	}

	/// The next scenario pick for `target`, stamped now with its next serial.
	Command NextCommand(SharedLogicCore& target)
	{
		const int64_t now = deviceClock.UtcNow().Ticks();
		return Command{now, target.CommandSerialNumber() + 1, scenario.Next(target, now).Data};
	}

	/// The next command the modules accept, already applied to the shadow core; `engineUs` is what applying it
	/// there took.
	Command NextAccepted(double& engineUs)
	{
		for (;;)
		{
			deviceClock.Advance(platform::runtime::TimeSpan::FromWholeSeconds(7));
			realTime.AdvanceSeconds(0.001);
			Command command = NextCommand(*shadow);
			const auto started = Clock::now();
			if (Play(*shadow, command))
			{
				engineUs += Microseconds(Clock::now() - started);
				return command;
			}
		}
	}

	std::filesystem::path dir;
	Zarnok::Definitions definitions;
	platform::core::ManualClock realTime;
	platform::runtime::ManualClock deviceClock{*platform::runtime::DateTime::FromTicks(638400000000000000)};
	Fixture::MetaCommandScenario scenario{4242};
	std::unique_ptr<SharedLogicCore> core;
	std::unique_ptr<SharedLogicCore> shadow;
	std::unique_ptr<SQLiteStorage::Storage> storage;
	std::unique_ptr<DurabilityFloor> floor;
	std::unique_ptr<TavrikLib::SharedLogic::CommandProcessor> processor;
};

/// The middle value; the machine is shared, so medians stand for a step better than means.
double Median(std::vector<double> values)
{
	if (values.empty())
	{
		return 0.0;
	}
	std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
	return values[values.size() / 2];
}

double Mean(const std::vector<double>& values)
{
	return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

void CommandAgainstSerialiseHashAndFloor(benchmark::State& state)
{
	CommandPath path(state.range(0), state.range(1));
	std::vector<double> commandUs;
	std::vector<double> serialiseHashUs;
	std::vector<double> floorUs;
	std::vector<double> engineUs;
	std::size_t profileBytes = 0;
	for (auto _ : state)
	{
		double engine = 0.0;
		const Command command = path.NextAccepted(engine);

		const auto started = Clock::now();
		benchmark::DoNotOptimize(path.processor->ExecuteCommand(*command.SerializedCommandData));
		const auto executed = Clock::now();
		const std::vector<uint8_t> bytes = path.core->SerializedState();
		benchmark::DoNotOptimize(path.core->GetStateControlHash());
		const auto hashed = Clock::now();
		SaveSystem::Command row;
		row.SerialNumber = command.SerialNumber;
		row.SerializedCommandData = *command.SerializedCommandData;
		row.SharedLogicCrc = SharedLogicCrc;
		row.DefinitionsVersion = DefinitionsVersion;
		row.Hash = 1;
		row.Timestamp = command.Timestamp;
		path.floor->Store(row, bytes);
		const auto stored = Clock::now();

		commandUs.push_back(Microseconds(executed - started));
		serialiseHashUs.push_back(Microseconds(hashed - executed));
		floorUs.push_back(Microseconds(stored - hashed));
		engineUs.push_back(engine);
		profileBytes = bytes.size();
		state.SetIterationTime(std::chrono::duration<double>(executed - started).count());
	}
	if (path.processor->State() != TavrikLib::SharedLogic::CommandProcessorState::Ready ||
	    path.core->GetStateControlHash() != path.shadow->GetStateControlHash())
	{
		state.SkipWithError("the processor stopped or its core left the shadow's state");
		return;
	}
	const double command = Median(commandUs);
	const double serialiseHash = Median(serialiseHashUs);
	const double floor = Median(floorUs);
	state.counters["command_us"] = command;
	state.counters["serialise_hash_us"] = serialiseHash;
	state.counters["floor_us"] = floor;
	state.counters["engine_us"] = Median(engineUs);
	state.counters["ratio"] = command / (serialiseHash + floor);
	state.counters["ratio_of_means"] = Mean(commandUs) / (Mean(serialiseHashUs) + Mean(floorUs));
	state.counters["profile_bytes"] = static_cast<double>(profileBytes);
}

// A new player's first commands (about 1 KB).
BENCHMARK(CommandAgainstSerialiseHashAndFloor)
	->Args({0, 0})
	->Iterations(100)
	->UseManualTime()
	->Unit(benchmark::kMicrosecond);
// A played profile (about 3 KB), and one twice that size.
BENCHMARK(CommandAgainstSerialiseHashAndFloor)
	->Args({2000, 0})
	->Args({2000, 3000})
	->Iterations(1000)
	->UseManualTime()
	->Unit(benchmark::kMicrosecond);

} // namespace
