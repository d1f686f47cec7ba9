/*
 * Runs the backend as a command-line process. The arguments are parsed into one struct, from which
 * the keys, the server options and one or two sets of definitions are built before the server is
 * made. After a successful start the main thread only polls a flag that the signal handler sets,
 * then stops the server. Bad settings or a failed start end the process with status 1 and a
 * message on stderr.
 */
#include "backend/protocol/MessageCoder.h"
#include "platform/core/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Guid.h"
#include "servers/backend/BackendServer.h"
#include "servers/backend/ServerKeyFile.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shell/core/SharedConfig.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The handler may interrupt any instruction, so it does nothing but write this flag; volatile
// sig_atomic_t is a type the language lets a signal handler write.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int /*signal*/)
{
	stopRequested = 1;
}

// Targets of the command-line options. The parser writes straight into these fields, and a field
// whose option is not given keeps the default set here.
struct CommandLine
{
	uint16_t Port = 0;
	std::filesystem::path DataDirectory;
	std::filesystem::path KeyFile;
	std::filesystem::path RoomKeyFile;
	std::filesystem::path DesignData = ZARNOK_DEFAULT_DATA_DIR;
	std::filesystem::path PushedDefinitions;
	uint32_t PushedVersion = 0;
	bool AllowDevCommands = false;
	int64_t ToleranceSeconds = 300;
	servers::backend::FaultOptions Faults;
	std::vector<std::string> BannedPlayers;
};

/// The pages "<name>.json" of a folder, by name in name order.
TavrikLib::SharedLogic::DefinitionPages ReadPages(const std::filesystem::path& folder)
{
	std::vector<std::filesystem::path> files;
	for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
	{
		if (entry.is_regular_file() && entry.path().extension() == ".json")
		{
			files.push_back(entry.path());
		}
	}
	// A directory is listed in no particular order; sorting gives the same page order on every run
	// and machine.
	std::sort(files.begin(), files.end());
	TavrikLib::SharedLogic::DefinitionPages pages;
	for (const std::filesystem::path& file : files)
	{
		const std::optional<std::string> text = platform::runtime::ReadAllText(file);
		if (!text)
		{
			throw std::runtime_error("cannot read the definitions page " + file.string());
		}
		pages.Set(file.stem().string(), *text);
	}
	// A folder without pages is refused, since pushing an empty set would otherwise raise the
	// version without changing a table.
	if (pages.IsEmpty())
	{
		throw std::runtime_error("no definitions pages (*.json) in " + folder.string());
	}
	return pages;
}

/// Fills the options and the server's definitions from the command line: with a pushed set, `definitions` are the
/// built-in tables with its pages and `previousDefinitions` the built-in tables. Throws std::runtime_error naming
/// what is wrong.
servers::backend::BackendOptions BuildOptions(const CommandLine& line, Zarnok::Definitions& definitions,
                                              std::optional<Zarnok::Definitions>& previousDefinitions)
{
	servers::backend::BackendOptions options;
	options.DataDirectory = line.DataDirectory;
	options.AllowDevCommands = line.AllowDevCommands;
	options.TimestampTolerance = platform::runtime::TimeSpan::FromWholeSeconds(line.ToleranceSeconds);
	options.Faults = line.Faults;
	for (const std::string& text : line.BannedPlayers)
	{
		const std::optional<platform::runtime::Guid> playerId = platform::runtime::Guid::Parse(text);
		if (!playerId)
		{
			// One malformed id refuses the whole start, so a mistyped ban is noticed rather than
			// silently ignored.
			throw std::runtime_error("--ban takes a player GUID, not '" + text + "'");
		}
		options.Faults.BannedPlayers.push_back(*playerId);
	}

	const std::filesystem::path configFile = line.DesignData / "sharedConfig.json";
	const std::optional<std::string> configText = platform::runtime::ReadAllText(configFile);
	if (!configText)
	{
		throw std::runtime_error("cannot read " + configFile.string());
	}
	const TavrikLib::SharedConfig shared = TavrikLib::SharedConfig::FromJson(*configText);
	// Both values come from the design data the clients ship with; the version is replaced further
	// down when a set is pushed.
	options.SharedLogicCrc = shared.SharedLogicCrc;
	options.DefinitionsVersion = shared.DefinitionsVersion;

	Zarnok::Definitions builtIn = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(line.DesignData / "Definitions");
	// Without a pushed set the built-in tables serve alone, and previousDefinitions stays empty.
	if (line.PushedDefinitions.empty())
	{
		definitions = std::move(builtIn);
		return options;
	}
	// The pushed version must be strictly higher, so that the two sets can be told apart: with
	// built-in version 7, 7 is refused and 8 accepted. This also refuses 0.
	if (line.PushedVersion <= shared.DefinitionsVersion)
	{
		throw std::runtime_error("--definitions-version must be above the built-in version " +
		                         std::to_string(shared.DefinitionsVersion));
	}
	const TavrikLib::SharedLogic::DefinitionPages pages = ReadPages(line.PushedDefinitions);
	// The pages are laid over the built-in tables, which are still needed afterwards as the
	// previous set, so they are moved away only at the end.
	definitions = TavrikLib::SharedLogic::DefinitionsUtils::Build(builtIn, pages);
	S::DefsData pushed;
	// Both lists are optional members and must exist before anything is appended. They run in
	// parallel: the name at index i belongs to the JSON at index i.
	pushed.PageName.emplace();
	pushed.Json.emplace();
	for (const auto& page : pages)
	{
		pushed.PageName->push_back(page.Key());
		pushed.Json->push_back(page.Value());
	}
	pushed.Version = static_cast<int32_t>(line.PushedVersion);
	options.PushedDefinitions = std::move(pushed);
	options.DefinitionsVersion = line.PushedVersion;
	// Clients that cannot apply the set go on running the built-in tables.
	options.PreviousDefinitionsVersion = shared.DefinitionsVersion;
	previousDefinitions = std::move(builtIn);
	return options;
}

/// The game's core over a copy of the server's catalogue (each core owns its definitions).
std::unique_ptr<TavrikLib::SharedLogicBase::ISharedLogic> CreateCore(S::UserProfile profile,
                                                                     const Zarnok::Definitions& definitions,
                                                                     TavrikLib::SharedLogicBase::EngineOptions options)
{
	// The core takes its definitions by move, so it gets a clone and the shared catalogue stays
	// usable for the next core. The clone goes through OnAfterDeserialize before it is handed
	// over.
	Zarnok::Definitions copy = Zarnok::Definitions::CloneTables(definitions);
	copy.OnAfterDeserialize();
	return TavrikLib::SharedLogic::CreateSharedLogicCore(std::move(profile), std::move(copy), options);
}

} // namespace

int main(int argc, char** argv)
{
	CLI::App app{"zarnok-backend: the stand-in of the game's backend. It answers the signed calls InitRequest, "
	             "ProcessCommandsBatchRequest, SyncTime and DefsRequest and the remote-log posts WriteLog.ashx and "
	             "CountLogError.ashx on 127.0.0.1, keeps profiles and sessions in DIR/backend.sqlite, and replays "
	             "every command batch on the game's logic core to compare the state hash. It prints "
	             "'listening on 127.0.0.1:PORT' once ready and stops on SIGTERM."};
	CommandLine line;
	app.add_option("--port", line.Port, "TCP port on 127.0.0.1; 0 picks a free one")
		->required()
		->check(CLI::Range(0, 65535));
	app.add_option("--data", line.DataDirectory, "folder of the server's database (created when missing)")->required();
	app.add_option("--auth-key-file", line.KeyFile,
	               "file holding the 32-hex-digit signing key shared with the clients (never give the key itself "
	               "on the command line)")
		->required()
		->check(CLI::ExistingFile);
	app.add_option("--design-data", line.DesignData,
	               "the design data the clients ship with: sharedConfig.json (shared-logic CRC and definitions "
	               "version required of clients) and Definitions/")
		->capture_default_str()
		->check(CLI::ExistingDirectory);
	app.add_option("--room-key-file", line.RoomKeyFile,
	               "file holding the 64-hex-digit room key shared with zarnok-room; InitRequest replies then carry a "
	               "room token (never give the key itself on the command line)")
		->check(CLI::ExistingFile);
	CLI::Option* pushed = app.add_option("--definitions", line.PushedDefinitions,
	                                     "folder of definitions pages (<Page>.json) pushed to clients and used "
	                                     "for replay; pages it lacks keep the built-in rows. Batches of clients "
	                                     "still on the built-in version are replayed on the built-in tables")
	                          ->check(CLI::ExistingDirectory);
	app.add_option("--definitions-version", line.PushedVersion,
	               "version of the pushed definitions; above the built-in version")
		->needs(pushed);
	// The dependency is declared in both directions, so giving either the folder or the version
	// alone is a parse error.
	pushed->needs("--definitions-version");
	app.add_flag("--allow-dev-commands", line.AllowDevCommands,
	             "run development commands (names with DEV or Debug) on replay; otherwise they change nothing");
	app.add_option("--timestamp-tolerance", line.ToleranceSeconds,
	               "seconds a command may be stamped ahead of the server's clock")
		->capture_default_str()
		->check(CLI::Range(0, 86400));
	app.add_option("--error-rate", line.Faults.ErrorRate, "fault: share of calls answered HTTP 500")
		->check(CLI::Range(0.0, 1.0));
	app.add_option("--garbage-rate", line.Faults.GarbageRate, "fault: share of calls answered with garbage bytes")
		->check(CLI::Range(0.0, 1.0));
	app.add_option("--delay-ms", line.Faults.DelayMs, "fault: milliseconds every reply is held back")
		->check(CLI::Range(0, 60000));
	app.add_flag("--maintenance", line.Faults.Maintenance, "fault: answer every call SERVER_MAINTENANCE");
	app.add_option("--maintenance-at", line.Faults.MaintenanceTimestamp,
	               "announce a maintenance beginning at these 100 ns ticks in every reply");
	app.add_option("--ban", line.BannedPlayers, "fault: answer this player's calls BANNED (GUID; repeatable)");
	app.add_option("--ban-reason", line.Faults.BanReason, "the reason a BANNED reply carries");
	app.add_option("--fault-seed", line.Faults.Seed, "seed of the generator that picks failing calls")
		->capture_default_str();
	// On a parse error, and also for --help, this macro prints the message and returns from main
	// with the parser's exit code.
	CLI11_PARSE(app, argc, argv);

	servers::backend::BackendOptions options;
	Zarnok::Definitions definitions;
	std::optional<Zarnok::Definitions> previousDefinitions;
	try
	{
		const std::string key = servers::backend::LoadServerAuthKey(line.KeyFile);
		// A key file that others may read only causes a warning; the start goes on.
		if (servers::backend::IsReadableByOthers(line.KeyFile))
		{
			std::fprintf(stderr, "zarnok-backend: warning: other users may read %s\n", line.KeyFile.c_str());
		}
		// The key is set on the coder itself, not passed in the options, so it must be in place
		// before the server handles signed calls.
		TavrikLib::ServerShared::MessageCoder::SetAuthKey(key);
		options = BuildOptions(line, definitions, previousDefinitions);
		if (!line.RoomKeyFile.empty())
		{
			// Set after BuildOptions, whose result replaces the whole options object and would
			// wipe an earlier key. Without a file the key keeps its default.
			options.RoomTokenKey = servers::room::token::LoadRoomKey(line.RoomKeyFile);
		}
	}
	catch (const std::exception& error)
	{
		std::fprintf(stderr, "zarnok-backend: %s\n", error.what());
		return 1;
	}

	// Installed before the server exists, so a signal during a slow start is remembered and ends
	// the wait loop at its first check.
	std::signal(SIGTERM, RequestStop);
	std::signal(SIGINT, RequestStop);

	// Declared before the server, so it is destroyed after it.
	platform::runtime::SystemClock clock;
	std::unique_ptr<servers::backend::BackendServer> server;
	try
	{
		// The options and both sets of definitions are moved into the server and must not be read
		// below this point.
		server = std::make_unique<servers::backend::BackendServer>(std::move(options), std::move(definitions),
		                                                           std::move(previousDefinitions), CreateCore, clock);
	}
	catch (const std::exception& error)
	{
		std::fprintf(stderr, "zarnok-backend: %s\n", error.what());
		return 1;
	}
	if (!server->Start(line.Port))
	{
		std::fprintf(stderr, "zarnok-backend: cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(line.Port));
		return 1;
	}
	// The port is asked of the server because the command line may have said 0, which lets the
	// system choose.
	std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server->Port()));
	// Output to a pipe is buffered in blocks; without the flush, a program waiting for this line
	// might not see it while the server runs.
	std::fflush(stdout);
	while (stopRequested == 0)
	{
		// A stop request is noticed after at most about 50 ms, the length of one sleep.
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	server->Stop();
	std::printf("stopped\n");
	return 0;
}
