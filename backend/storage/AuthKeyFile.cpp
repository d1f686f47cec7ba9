/*
 * Supplies the signing key that MessageCoder uses, either from the configuration or from a key
 * file that is created on first use. A new key is written in full to a temporary file and then
 * linked to its final name, so another process sees either no key file or a complete one. When two
 * processes race, the one whose link fails reads the winner's key.
 */
#include "backend/storage/AuthKeyFile.h"

#include "backend/protocol/MessageCoder.h"
#include "backend/storage/IStorage.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/TextEncoding.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace SaveSystem
{

namespace
{

using TavrikLib::ServerShared::MessageCoder;

std::string Trimmed(std::string text)
{
	const size_t end = text.find_last_not_of(" \t\r\n");
	// Text made up only of whitespace has no last character to keep and becomes empty.
	text.erase(end == std::string::npos ? 0 : end + 1);
	return text;
}

std::string RandomKeyText()
{
	std::array<uint8_t, 16> bytes{};
	size_t filled = 0;
	while (filled < bytes.size())
	{
		// getrandom may return fewer bytes than asked, so each call fills only the remaining part.
		const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
		if (got < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			throw StorageError(std::string("no random source for the signing key: ") + std::strerror(errno));
		}
		filled += static_cast<size_t>(got);
	}
	return platform::runtime::ToHex(bytes);
}

/// Writes `text` to a private temporary file and links it to `keyFile`; false when `keyFile` exists already.
bool CreatePrivateFile(const std::filesystem::path& keyFile, const std::string& text)
{
	// The process id keeps processes on this machine that start together from writing to the same
	// temporary file.
	const std::filesystem::path temporary = keyFile.string() + ".tmp" + std::to_string(getpid());
	const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	if (fd < 0)
	{
		throw StorageError("cannot create " + temporary.string() + ": " + std::strerror(errno));
	}
	// The data is flushed before the link is made, so the final name does not appear ahead of its
	// contents.
	const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
	close(fd);
	// Unlike rename, link fails with EEXIST instead of replacing an existing file.
	const bool linked = written && link(temporary.c_str(), keyFile.c_str()) == 0;
	// Kept before unlink, which may overwrite errno.
	const int linkError = errno;
	unlink(temporary.c_str());
	if (!written)
	{
		throw StorageError("cannot write " + temporary.string());
	}
	if (!linked && linkError != EEXIST)
	{
		throw StorageError("cannot create " + keyFile.string() + ": " + std::strerror(linkError));
	}
	return linked;
}

} // namespace

std::string LoadOrCreateAuthKey(const std::filesystem::path& keyFile)
{
	if (!platform::runtime::FileExists(keyFile))
	{
		const std::string key = RandomKeyText();
		// False means the file appeared after the check above; the new key is dropped and the
		// existing one is read below.
		if (CreatePrivateFile(keyFile, key + "\n"))
		{
			return key;
		}
	}
	const std::optional<std::string> text = platform::runtime::ReadAllText(keyFile);
	if (!text)
	{
		throw StorageError("cannot read the signing key " + keyFile.string());
	}
	std::string key = Trimmed(*text);
	// Trimming comes first because the file is written with a line break after the digits.
	if (!MessageCoder::IsValidAuthKey(key))
	{
		throw StorageError("the signing key file " + keyFile.string() + " does not hold 32 hexadecimal digits");
	}
	return key;
}

void ConfigureAuthKey(const std::optional<std::string>& configuredKey, const std::filesystem::path& keyFile)
{
	MessageCoder::SetAuthKey(configuredKey ? *configuredKey : LoadOrCreateAuthKey(keyFile));
}

} // namespace SaveSystem
