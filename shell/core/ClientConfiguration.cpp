/*
 * Registers the client configuration in the container and checks it before start-up goes on. The
 * check separates a missing asset, which is tolerated, from one that does not load, which throws.
 * It then resolves the configuration and validates its addresses. EndpointProblem judges an
 * address by its scheme and by the host that HostOf cuts out, and for plain http it also asks
 * IsLoopbackHost.
 */
#include "shell/core/ClientConfiguration.h"

#include "platform/core/ConfigAssets.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "shell/core/ContainerExtensions.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

namespace Zarnok
{

namespace
{

// "localhost", "[::1]" or a dotted IPv4 address 127.x.x.x (exactly four numbers 0..255).
bool IsLoopbackHost(std::string_view host)
{
	if (host == "localhost" || host == "[::1]")
	{
		return true;
	}
	std::vector<int> numbers;
	std::size_t from = 0;
	// The comparison includes host.size() so that a trailing dot is noticed: "127.0.0.1." leaves
	// one more, empty part, which is refused. Without a trailing dot, from ends at size + 1 and
	// the loop stops.
	while (from <= host.size())
	{
		const std::size_t dot = std::min(host.find('.', from), host.size());
		const std::string_view part = host.substr(from, dot - from);
		int value = 0;
		const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
		// Comparing end with the end of the part refuses text such as "1a", where parsing succeeds
		// but stops at the letter.
		if (part.empty() || part.size() > 3 || error != std::errc() || end != part.data() + part.size() || value > 255)
		{
			return false;
		}
		numbers.push_back(value);
		from = dot + 1;
	}
	// Short forms are refused: "127.1" gives only two numbers.
	return numbers.size() == 4 && numbers.front() == 127;
}

// The host of "scheme://host[:port][/path]", without the port.
std::string_view HostOf(std::string_view afterScheme)
{
	// Path, query and fragment are cut off first, so an '@' or ':' inside them is not taken for
	// part of the authority.
	std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
	if (authority.find('@') != std::string_view::npos)
	{
		return {}; // credentials in the address are refused
	}
	// A bracketed IPv6 host contains colons itself, so it ends at the bracket: "[::1]:80" gives
	// "[::1]". Without a closing bracket the host is empty, which both schemes refuse.
	if (authority.starts_with("["))
	{
		const std::size_t close = authority.find(']');
		return close == std::string_view::npos ? std::string_view() : authority.substr(0, close + 1);
	}
	return authority.substr(0, authority.find(':'));
}

void RequireEndpoint(std::string_view field, std::string_view url)
{
	const std::string problem = ClientConfiguration::EndpointProblem(url);
	if (!problem.empty())
	{
		throw ConfigurationError("The client configuration's " + std::string(field) + " \"" + std::string(url) + "\" " +
		                         problem);
	}
}

} // namespace

void ClientConfiguration::Register(DependencyInjectionCore::Container& container)
{
	ZarnokConfig::RegisterTypes();
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<ZarnokConfig>(container);
	container.RegisterCustom<TavrikLib::Config, ZarnokConfig>([&container]
	                                                          { return container.Resolve<ZarnokConfig>(); });
}

ZarnokConfig& ClientConfiguration::Require(DependencyInjectionCore::Container& container)
{
	ZarnokConfig::RegisterTypes();
	// The raw text is looked up first because a null result from Load alone would not tell an
	// absent file from a broken one.
	if (!platform::core::Resources::ReadText(AssetPath, ".json"))
	{
		platform::core::Log::Error("The client configuration \"" + std::string(AssetPath) +
		                           "\" is missing: playing on the local profile with the default configuration");
	}
	else if (platform::core::ConfigAssets::Load<ZarnokConfig>(AssetPath) == nullptr)
	{
		throw ConfigurationError("The client configuration \"" + std::string(AssetPath) +
		                         "\" is invalid (the error logged before says why); refusing to start on defaults");
	}
	// Resolving comes before the SharedConfig check because the injection on the first resolve is
	// what fills that member.
	std::shared_ptr<ZarnokConfig> config = container.Resolve<ZarnokConfig>();
	if (config == nullptr)
	{
		throw ConfigurationError("The client configuration is not registered in the container");
	}
	if (config->SharedConfig == nullptr)
	{
		throw ConfigurationError("The shared configuration \"sharedConfig\" is missing or does not parse (the error "
		                         "logged before says why); refusing to start without it");
	}
	RequireEndpoint("DynamicURL", config->DynamicURL);
	// The log address is checked only when in use, since Config leaves it empty by default and an
	// empty address is refused.
	if (config->LogServerEnabled)
	{
		RequireEndpoint("LogServer", config->LogServer);
	}
	// An empty list passes. An entry that never set its port has 0 and is refused.
	for (const TavrikLib::RoomServerDescription& server : config->RoomServers)
	{
		if (server.Uri.empty() || server.Port < 1 || server.Port > 65535)
		{
			throw ConfigurationError("The client configuration's room server \"" + server.Name +
			                         "\" needs an address and a port in 1..65535");
		}
	}
	// The local shared pointer ends here, so the reference relies on the container keeping its
	// singleton.
	return *config;
}

std::string ClientConfiguration::EndpointProblem(std::string_view url)
{
	constexpr std::string_view https = "https://";
	constexpr std::string_view http = "http://";
	if (url.starts_with(https))
	{
		return HostOf(url.substr(https.size())).empty() ? "has no host" : "";
	}
	if (url.starts_with(http))
	{
		const std::string_view host = HostOf(url.substr(http.size()));
		return IsLoopbackHost(host) ? "" : "must use https (plain http only to a loopback host)";
	}
	return "is not an http or https address";
}

} // namespace Zarnok
