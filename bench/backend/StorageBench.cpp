// The SQLite storage on a temporary directory: appending 10,000 commands in transactions of 10, reading them back,
// and saving a 50 KB profile.
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/SQLiteStorage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

// AppendAll walks the serials in steps of CommandsPerTransaction, so the count must be a multiple
// of it. 10000 / 10 gives 1000 transactions; a count of 10005 would start a last one at 10001 and
// write up to 10010, more than the item counters report.
constexpr int32_t CommandCount = 10000;
constexpr int32_t CommandsPerTransaction = 10;

/// A temporary directory with a fresh database, removed afterwards.
struct BenchDatabase
{
	BenchDatabase()
	{
		TavrikLib::ServerShared::MessageCoder::SetAuthKey("00112233445566778899aabbccddeeff");
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-bench-XXXXXX").string();
		// mkdtemp fills in the six X's in place, so the string must be writable, and from here on
		// it holds the path of the folder made.
		if (mkdtemp(pattern.data()) == nullptr)
		{
			std::abort();
		}
		dir = pattern;
		storage = SQLiteStorage::Storage::MakeDefaultStorage(dir);
	}
	~BenchDatabase()
	{
		// Members are destroyed only after this body, so the storage is dropped by hand first;
		// else the folder would go while its database is still open. The error_code overload
		// reports a failed removal without throwing from a destructor.
		storage.reset();
		std::error_code error;
		std::filesystem::remove_all(dir, error);
	}

	std::filesystem::path dir;
	std::unique_ptr<SQLiteStorage::Storage> storage;
};

SaveSystem::Command MakeCommand(int32_t serial)
{
	SaveSystem::Command command;
	command.SerialNumber = serial;
	command.SerializedCommandData.assign(48, static_cast<uint8_t>(serial));
	command.SharedLogicCrc = 0x1234abcd;
	command.DefinitionsVersion = 7;
	command.Hash = serial * 17;
	command.Timestamp = 638400000000000000 + serial;
	return command;
}

void AppendAll(SQLiteStorage::Storage& storage)
{
	for (int32_t serial = 1; serial <= CommandCount; serial += CommandsPerTransaction)
	{
		// `&=` does not short-circuit, so the adds and the commit still run after a failed step,
		// and the one check below covers the whole transaction.
		bool ok = storage.BeginTransaction();
		for (int32_t offset = 0; offset < CommandsPerTransaction; ++offset)
		{
			ok &= storage.AddCommand(MakeCommand(serial + offset));
		}
		ok &= storage.Commit();
		if (!ok)
		{
			std::abort();
		}
	}
}

void BM_AppendTenThousandCommands(benchmark::State& state)
{
	for (auto _ : state)
	{
		// Each iteration appends serials 1 to 10000 to a new, empty database; making and removing
		// it stays off the clock.
		state.PauseTiming();
		auto database = std::make_unique<BenchDatabase>();
		state.ResumeTiming();
		AppendAll(*database->storage);
		state.PauseTiming();
		database.reset();
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * CommandCount);
}
BENCHMARK(BM_AppendTenThousandCommands)->Unit(benchmark::kMillisecond);

void BM_ReadTenThousandCommands(benchmark::State& state)
{
	BenchDatabase database;
	AppendAll(*database.storage);
	for (auto _ : state)
	{
		const std::vector<SaveSystem::Command> commands = database.storage->GetCommands(1, CommandCount);
		// A short read would look like a fast one, so it ends the run.
		if (commands.size() != static_cast<size_t>(CommandCount))
		{
			std::abort();
		}
		benchmark::DoNotOptimize(commands.data());
	}
	state.SetItemsProcessed(state.iterations() * CommandCount);
}
BENCHMARK(BM_ReadTenThousandCommands)->Unit(benchmark::kMillisecond);

void BM_SaveFiftyKilobyteProfile(benchmark::State& state)
{
	BenchDatabase database;
	std::vector<uint8_t> profile(50 * 1024);
	for (size_t i = 0; i < profile.size(); ++i)
	{
		profile[i] = static_cast<uint8_t>(i * 131);
	}
	for (auto _ : state)
	{
		// Changes one byte, wrapping from 255 to 0, so that no save repeats the content of the one
		// before it.
		profile[0] = static_cast<uint8_t>(profile[0] + 1);
		if (!database.storage->SetUserProfile(profile))
		{
			std::abort();
		}
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(profile.size()));
}
BENCHMARK(BM_SaveFiftyKilobyteProfile)->Unit(benchmark::kMicrosecond);

} // namespace
