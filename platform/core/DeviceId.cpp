/*
 * Keeps one id per file across runs: an existing file is checked for size, trimmed and validated,
 * and a file that fails any of these steps is replaced by a newly generated id.
 */
#include "platform/core/DeviceId.h"

#include "platform/core/Log.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Guid.h"

#include <system_error>

namespace platform::core
{

namespace
{

// A device id file is 36 characters plus a newline; anything much larger is not one.
constexpr std::uint64_t MaximumFileBytes = 256;

std::string_view Trim(std::string_view text)
{
	const std::size_t first = text.find_first_not_of(" \t\r\n");
	// Text of nothing but whitespace has no last character to measure to, so it ends here as
	// empty.
	if (first == std::string_view::npos)
	{
		return {};
	}
	const std::size_t last = text.find_last_not_of(" \t\r\n");
	// For " ab\n" first is 1 and last is 2, giving a length of 2.
	return text.substr(first, last - first + 1);
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path)
{
	// The size is checked first so that an oversized file is never read into memory.
	const std::optional<std::uint64_t> size = runtime::FileSize(path);
	if (!size || *size > MaximumFileBytes)
	{
		return std::nullopt;
	}
	return runtime::ReadAllText(path);
}

} // namespace

bool IsValidDeviceId(std::string_view text)
{
	const std::optional<runtime::Guid> guid = runtime::Guid::Parse(text);
	// Comparing with the printed form accepts just the one canonical spelling, even if Parse
	// accepts others.
	return guid && !guid->IsEmpty() && guid->ToString() == text;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& directory, std::string_view fileName)
{
	const std::filesystem::path path = directory / fileName;
	const NamedLogger logger = Log::Named("DeviceId");
	// With an error code a failed check does not throw; it counts as a missing file.
	std::error_code error;
	if (std::filesystem::exists(path, error))
	{
		const std::optional<std::string> text = ReadSmallFile(path);
		if (text && IsValidDeviceId(Trim(*text)))
		{
			return std::string(Trim(*text));
		}
		logger.Warning("device id file " + path.string() + " is invalid; creating a new id");
	}
	const std::string id = runtime::Guid::NewGuid().ToString();
	std::filesystem::create_directories(directory, error);
	if (!runtime::WriteAllText(path, id + "\n"))
	{
		logger.Error("could not write device id file " + path.string() + "; id " + id + " lasts for this run only");
	}
	return id;
}

} // namespace platform::core
