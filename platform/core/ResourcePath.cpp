/*
 * Vets resource paths as text, then turns them into canonical locations on disk that must lie
 * under a root. Problem splits a path at each '/' and reports the first bad segment. Resolve and
 * ResolveFolder run that check before touching the disk, then canonicalize and compare the result
 * with the canonical root, so a link cannot lead outside. Failures come back as an empty optional,
 * without a reason.
 */
#include "platform/core/ResourcePath.h"

#include <algorithm>

namespace platform::core
{

namespace
{

bool IsSegmentCharacter(char c)
{
	return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ' ||
	       c == '.' || c == '(' || c == ')' || c == '-';
}

std::string SegmentProblem(std::string_view segment)
{
	if (segment.empty())
	{
		return "has an empty segment";
	}
	if (segment == "." || segment == "..")
	{
		return "has a '" + std::string(segment) + "' segment";
	}
	auto bad = std::find_if_not(segment.begin(), segment.end(), IsSegmentCharacter);
	if (bad != segment.end())
	{
		return "has a character outside [A-Za-z0-9_ .()-] (byte " + std::to_string(static_cast<unsigned char>(*bad)) +
		       ")";
	}
	return {};
}

// True when path is root or lies below it; both are canonical.
bool IsUnder(const std::filesystem::path& root, const std::filesystem::path& path)
{
	// Compares whole path components, not characters: for root /srv/data, /srv/data2/a stops at
	// data against data2 and is refused. A path equal to the root passes, which ResolveFolder
	// needs.
	return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

std::optional<std::filesystem::path> Canonical(const std::filesystem::path& path)
{
	// The error_code overload turns a missing path or an unreadable link into nullopt instead of
	// an exception.
	std::error_code error;
	std::filesystem::path canonical = std::filesystem::canonical(path, error);
	if (error)
	{
		return std::nullopt;
	}
	return canonical;
}

} // namespace

std::string ResourcePath::Problem(std::string_view path)
{
	if (path.empty())
	{
		return "is empty";
	}
	if (path.front() == '/')
	{
		return "is absolute";
	}
	size_t start = 0;
	while (true)
	{
		size_t end = path.find('/', start);
		// For "a//b" the second round has start 2 and end 2, giving an empty segment. For "a/"
		// start equals the length, which substr still accepts, and the segment is empty too.
		std::string problem = SegmentProblem(path.substr(start, end == std::string_view::npos ? end : end - start));
		if (!problem.empty())
		{
			return problem;
		}
		if (end == std::string_view::npos)
		{
			return {};
		}
		start = end + 1;
	}
}

std::optional<std::filesystem::path> ResourcePath::Resolve(const std::filesystem::path& root, std::string_view path,
                                                           std::string_view extension)
{
	if (!IsSafe(path))
	{
		return std::nullopt;
	}
	std::optional<std::filesystem::path> canonicalRoot = Canonical(root);
	if (!canonicalRoot)
	{
		return std::nullopt;
	}
	// The extension is appended as text because a name may contain dots: "icon.v2" with ".png"
	// gives "icon.v2.png", where replacing the extension would lose ".v2".
	std::optional<std::filesystem::path> file =
		Canonical(*canonicalRoot / (std::string(path) + std::string(extension)));
	std::error_code error;
	if (!file || !IsUnder(*canonicalRoot, *file) || !std::filesystem::is_regular_file(*file, error))
	{
		return std::nullopt;
	}
	return file;
}

std::optional<std::filesystem::path> ResourcePath::ResolveFolder(const std::filesystem::path& root,
                                                                 std::string_view path)
{
	if (!path.empty() && !IsSafe(path))
	{
		return std::nullopt;
	}
	std::optional<std::filesystem::path> canonicalRoot = Canonical(root);
	if (!canonicalRoot)
	{
		return std::nullopt;
	}
	// An empty path uses the root directly, since IsSafe would refuse it.
	std::optional<std::filesystem::path> folder = path.empty() ? canonicalRoot : Canonical(*canonicalRoot / path);
	std::error_code error;
	if (!folder || !IsUnder(*canonicalRoot, *folder) || !std::filesystem::is_directory(*folder, error))
	{
		return std::nullopt;
	}
	return folder;
}

std::string_view ResourcePath::LastSegment(std::string_view path)
{
	size_t slash = path.rfind('/');
	return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace platform::core
