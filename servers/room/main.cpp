/*
 * Turns the command line into server options, loads the raid limits and the optional room key,
 * then services the server until SIGINT or SIGTERM arrives. Both files are loaded before the
 * server object exists, so bad input ends with a message on stderr and exit code 1. The signal
 * handler and the loop share one flag, and the stop itself runs on the main path.
 */
#include "platform/core/Log.h"
#include "servers/room/RoomServer.h"
#include "servers/room/authority/RaidAuthorityPlugin.h"
#include "servers/room/authority/RaidLimits.h"
#include "servers/room/token/RoomToken.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace
{

volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag: printing or stopping the server here would not be async-signal-safe.
void RequestStop(int /*signal*/)
{
	stopRequested = 1;
}

} // namespace

int main(int argc, char** argv)
{
	CLI::App app{"zarnok-room: the stand-in room server (master, lobby and rooms on one ENet host)"};
	servers::room::RoomServerOptions options;
	app.add_option("--port", options.Port, "UDP port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
	app.add_option("--bind", options.BindAddress, "IPv4 address to bind")->capture_default_str();
	app.add_option("--max-peers", options.MaxPeers, "most simultaneous connections")
		->check(CLI::Range(1, 4095))
		->capture_default_str();
	app.add_option("--max-peers-per-address", options.MaxPeersPerAddress,
	               "most connections one IP address may hold, connecting ones included")
		->check(CLI::Range(1, 4095))
		->capture_default_str();
	app.add_option("--hello-timeout-ms", options.HelloTimeoutMs,
	               "a peer still connecting or without a hello this long is dropped")
		->check(CLI::Range(100, 600000))
		->capture_default_str();
	app.add_option("--clock-start", options.ClockStartMs, "first value of the millisecond room clock");
	std::filesystem::path keyFile;
	app.add_option("--room-key-file", keyFile,
	               "file holding the 64-hex-digit room key shared with the backend; peers then need a valid backend "
	               "room token for the user id they claim. Without it the server is open to any user id. Never give "
	               "the key itself on the command line.");
	std::filesystem::path designData = ZARNOK_DEFAULT_DATA_DIR;
	app.add_option("--design-data", designData,
	               "design data folder; the raid authority bounds units and hits by its Definitions")
		->capture_default_str();
	// Returns from main on a parse error or --help, so the options hold their final values only
	// below this line.
	CLI11_PARSE(app, argc, argv);
	options.ServerOnlyEventCodes = servers::room::authority::AuthorityOnlyEventCodes();

	servers::room::authority::RaidLimits limits;
	try
	{
		limits = servers::room::authority::RaidLimits::FromDefinitions(
			TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(designData / "Definitions"));
	}
	catch (const std::exception& error)
	{
		std::fprintf(stderr, "zarnok-room: %s\n", error.what());
		return 1;
	}

	// A key file that was named but cannot be loaded ends the program; it never falls back to open
	// mode.
	if (!keyFile.empty())
	{
		try
		{
			options.RoomKey = servers::room::token::LoadRoomKey(keyFile);
		}
		catch (const std::exception& error)
		{
			std::fprintf(stderr, "zarnok-room: %s\n", error.what());
			return 1;
		}
	}

	// Installed before Start, so a signal during start-up sets the flag and the loop below is
	// skipped.
	std::signal(SIGTERM, RequestStop);
	std::signal(SIGINT, RequestStop);

	servers::room::RoomServer server;
	servers::room::authority::RegisterRaidAuthority(server, limits);
	if (!server.Start(options))
	{
		std::fprintf(stderr, "zarnok-room: cannot listen on %s:%u\n", options.BindAddress.c_str(),
		             static_cast<unsigned>(options.Port));
		return 1;
	}
	// Takes the port from the server, because options.Port may be 0 when a free one was asked for.
	std::printf("listening on %s:%u (%s)\n", options.BindAddress.c_str(), static_cast<unsigned>(server.Port()),
	            options.RoomKey ? "room tokens required" : "open: no room key file, any user id is accepted");
	// Piped stdout is usually fully buffered; without the flush a waiting parent process might not
	// see the line.
	std::fflush(stdout);
	while (stopRequested == 0)
	{
		// The flag is read between calls, so a stop waits for the current call to return.
		server.Service(10);
	}
	server.Stop();
	std::printf("stopped\n");
	return 0;
}
