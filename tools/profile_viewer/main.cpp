// zarnok-profile: shows a stored shared-logic profile by module and runs the modules' query methods, for
// developers. It only reads: a profile that fails its signature is reported, never repaired.
#include "tools/profile_viewer/ProfileViewerCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
	CLI::App app{"Shows a player's profile on the game's logic core: the header and every module's state as JSON "
	             "by module name, or the modules' query methods (--list-queries) and one query's result (--query). "
	             "Reads the client's signed local store (--store) or a raw MessagePack profile file; with neither, "
	             "a new player's profile."};
	Zarnok::Tools::ProfileViewerOptions options;
	// The default goes in before --design-data is declared, because capture_default_str copies the
	// value held at that moment into the help text.
	options.DesignData = ZARNOK_DEFAULT_DATA_DIR;
	std::filesystem::path file;
	std::filesystem::path store;
	std::string query;
	CLI::Option* fileOption =
		app.add_option("PROFILE_FILE", file, "raw MessagePack profile file")->check(CLI::ExistingFile);
	// Naming both sources is a parse error, so at most one of ProfileFile and StoreDirectory gets
	// set below.
	app.add_option("--store", store, "the client's data directory: database.sqlite and the auth.key it is signed with")
		->check(CLI::ExistingDirectory)
		->excludes(fileOption);
	app.add_option("--design-data", options.DesignData, "design data whose Definitions/ the logic core uses")
		->capture_default_str()
		->check(CLI::ExistingDirectory);
	CLI::Option* listOption =
		app.add_flag("--list-queries", options.ListQueries, "list every module's query methods with their parameters");
	CLI::Option* queryOption =
		app.add_option("--query", query, "run the query Module.Method and print its result")->excludes(listOption);
	// Without --query this option fails the parse, so stray arguments are not silently dropped.
	app.add_option("--arg", options.QueryArguments, "an argument of the query (repeat in parameter order)")
		->needs(queryOption);
	// The macro returns from main with the parser's exit code on a bad command line and also after
	// --help, so nothing below runs then.
	CLI11_PARSE(app, argc, argv);

	// An option left out keeps its local variable empty, and the matching field then stays as
	// constructed. An explicit empty --query counts as not given too.
	if (!file.empty())
	{
		options.ProfileFile = file;
	}
	if (!store.empty())
	{
		options.StoreDirectory = store;
	}
	if (!query.empty())
	{
		options.Query = query;
	}
	return Zarnok::Tools::RunProfileViewer(options, std::cout, std::cerr);
}
