#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Zarnok::Tools
{

/// What one run of zarnok-profile shows.
struct ProfileViewerOptions
{
	/// The client's data directory holding the signed store; takes precedence over ProfileFile.
	std::optional<std::filesystem::path> StoreDirectory;
	/// A raw MessagePack profile file. With neither source a new player's profile is shown.
	std::optional<std::filesystem::path> ProfileFile;
	/// The design data whose Definitions/ the logic core is built on.
	std::filesystem::path DesignData;
	/// Prints "Module.Method(parameters)" for every query instead of the profile.
	bool ListQueries = false;
	/// "Module.Method": prints that query's JSON result instead of the profile.
	std::optional<std::string> Query;
	std::vector<std::string> QueryArguments;
};

/// Loads the profile on a logic core and prints to `out` the profile by module name (header and every module's
/// state as JSON), the query list, or one query's result. Problems go to `error` as one line each. Returns the
/// exit status: 0 when shown, 1 when the profile cannot be read, verified or loaded or the query fails.
int RunProfileViewer(const ProfileViewerOptions& options, std::ostream& out, std::ostream& error);

} // namespace Zarnok::Tools
