/*
 * Checks a link against a strict allow rule and hands it to xdg-open as a separate process.
 * OpenUrl calls IsAllowed first and reaches the spawner only with an accepted link, passed as one
 * argument and not as command text. The POSIX spawner remembers the process ids it started and
 * collects finished ones on the next Spawn and in its destructor.
 */
#include "platform/services/LinkOpener.h"

#include "platform/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace platform::services
{
namespace
{

constexpr std::size_t MaxUrlLength = 2048;

std::string Lower(std::string_view text)
{
	std::string lower(text);
	// The lambda takes unsigned char because tolower is undefined for negative char values.
	std::transform(lower.begin(), lower.end(), lower.begin(),
	               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return lower;
}

/// The host of the authority after "scheme://": up to the first '/', '?' or '#', without user info and port.
std::string HostOf(std::string_view rest)
{
	std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
	if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
	{
		authority.remove_prefix(at + 1);
	}
	if (!authority.empty() && authority.front() == '[')
	{
		// An IPv6 literal contains colons, so it is cut at its bracket: "[::1]:8080" gives
		// "[::1]". Without a closing bracket the host is empty, which IsAllowed refuses.
		const std::size_t close = authority.find(']');
		return close == std::string_view::npos ? std::string() : Lower(authority.substr(0, close + 1));
	}
	return Lower(authority.substr(0, authority.find(':')));
}

bool IsLoopback(const std::string& host)
{
	return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

} // namespace

PosixProcessSpawner::~PosixProcessSpawner()
{
	Reap(false);
}

bool PosixProcessSpawner::Spawn(const std::vector<std::string>& argv)
{
	Reap(false);
	if (argv.empty())
	{
		return false;
	}
	std::vector<char*> arguments;
	for (const std::string& argument : argv)
	{
		arguments.push_back(const_cast<char*>(argument.c_str()));
	}
	// posix_spawnp expects a null-terminated array. The pointers borrow the strings in argv, which
	// outlive the call.
	arguments.push_back(nullptr);
	pid_t child = 0;
	if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
	{
		return false;
	}
	children.push_back(child);
	return true;
}

void PosixProcessSpawner::Reap(bool wait)
{
	// With WNOHANG, 0 means the child is still running, so it stays listed. A process id
	// (collected) or -1 (error) removes the entry.
	std::erase_if(children, [wait](int child) { return ::waitpid(child, nullptr, wait ? 0 : WNOHANG) != 0; });
}

LinkOpener::LinkOpener(IProcessSpawner& processSpawner) : spawner(processSpawner) {}

bool LinkOpener::OpenUrl(std::string_view url)
{
	if (!IsAllowed(url))
	{
		core::Log::Warning("LinkOpener: refused a link that is not https (or http to the loopback)");
		return false;
	}
	if (!spawner.Spawn({"xdg-open", std::string(url)}))
	{
		core::Log::Error("LinkOpener: xdg-open could not be started for " + std::string(url));
		return false;
	}
	return true;
}

bool LinkOpener::IsAllowed(std::string_view url)
{
	if (url.empty() || url.size() > MaxUrlLength)
	{
		return false;
	}
	for (const char c : url)
	{
		const auto byte = static_cast<unsigned char>(c);
		if (byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`')
		{
			return false;
		}
	}
	const std::string lower = Lower(url.substr(0, 8));
	std::string_view rest;
	bool secure = false;
	if (lower.starts_with("https://"))
	{
		rest = url.substr(8);
		secure = true;
	}
	else if (lower.starts_with("http://"))
	{
		rest = url.substr(7);
	}
	else
	{
		return false;
	}
	const std::string host = HostOf(rest);
	if (host.empty())
	{
		return false;
	}
	return secure || IsLoopback(host);
}

} // namespace platform::services
