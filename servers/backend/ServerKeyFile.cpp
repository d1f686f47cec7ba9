/*
 * Gets the signing key from disk in steps that each end in an exception naming the path when they
 * fail: size, content, trimming, format. A second function looks only at the file's permission
 * bits and leaves the reaction to its caller.
 */
#include "servers/backend/ServerKeyFile.h"

#include "backend/protocol/MessageCoder.h"
#include "platform/runtime/Files.h"

#include <optional>
#include <stdexcept>
#include <system_error>

namespace servers::backend
{

std::string LoadServerAuthKey(const std::filesystem::path& keyFile)
{
	// A key file is 32 digits and a line end; anything much larger is not one and is not read whole.
	constexpr uint64_t MaxKeyFileBytes = 256;
	const std::optional<uint64_t> size = platform::runtime::FileSize(keyFile);
	if (!size)
	{
		throw std::runtime_error("cannot read the signing key file " + keyFile.string());
	}
	if (*size > MaxKeyFileBytes)
	{
		throw std::runtime_error("the signing key file " + keyFile.string() + " is too large to hold a key");
	}
	// The size came from a separate call, so the read can still fail by itself, for example when
	// the file is removed in between.
	const std::optional<std::string> text = platform::runtime::ReadAllText(keyFile);
	if (!text)
	{
		throw std::runtime_error("cannot read the signing key file " + keyFile.string());
	}
	const std::size_t first = text->find_first_not_of(" \t\r\n");
	const std::size_t last = text->find_last_not_of(" \t\r\n");
	// White space alone leaves first at npos, where substr would throw out_of_range, so the key
	// becomes empty instead. For "ab\n" first is 0 and last is 1, which keeps two characters.
	const std::string key = first == std::string::npos ? std::string() : text->substr(first, last - first + 1);
	if (!TavrikLib::ServerShared::MessageCoder::IsValidAuthKey(key))
	{
		throw std::runtime_error("the signing key file " + keyFile.string() + " does not hold 32 hexadecimal digits");
	}
	return key;
}

bool IsReadableByOthers(const std::filesystem::path& keyFile)
{
	std::error_code error;
	const std::filesystem::perms permissions = std::filesystem::status(keyFile, error).permissions();
	if (error)
	{
		return false;
	}
	using std::filesystem::perms;
	// Either bit is enough: mode 0640 gives true through group_read, 0600 gives false.
	return (permissions & (perms::group_read | perms::others_read)) != perms::none;
}

} // namespace servers::backend
