#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core
{

/// Checks and resolution of resource paths ("Prefabs/Effects", "Sprites/Gun/icon"): '/'-separated segments without
/// an extension, relative to a resource root. Names that come from data pass the same check before any file access.
struct ResourcePath
{
	/// Why the path is refused, or an empty string when it is safe. Refused: an empty path, a leading '/', an empty
	/// segment ("a//b", a trailing '/'), a "." or ".." segment, and any segment with a character outside
	/// [A-Za-z0-9_ .()-].
	static std::string Problem(std::string_view path);

	/// Problem(path).empty().
	static bool IsSafe(std::string_view path) { return Problem(path).empty(); }

	/// The file root/path+extension when the path is safe, the file exists as a regular file and, with every
	/// symbolic link followed, still lies under the root; none otherwise. extension includes its dot (".json").
	static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root, std::string_view path,
	                                                    std::string_view extension);

	/// The folder root/path under the root with links followed, as Resolve checks files; an empty path is the root
	/// itself. None when unsafe, missing, not a folder or outside the root.
	static std::optional<std::filesystem::path> ResolveFolder(const std::filesystem::path& root, std::string_view path);

	/// The last segment of a path ("icon" of "Sprites/Gun/icon").
	static std::string_view LastSegment(std::string_view path);
};

} // namespace platform::core
