#pragma once

#include "shell/core/Container.h"
#include "shell/core/ZarnokConfig.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Zarnok
{

/// The client cannot start with its configuration: what is missing or wrong, and where.
class ConfigurationError : public std::runtime_error
{
public:
	explicit ConfigurationError(const std::string& message) : std::runtime_error(message) {}
};

/// The start-up's handling of the client configuration.
struct ClientConfiguration
{
	/// The configuration asset's resource path.
	static constexpr std::string_view AssetPath = "Singleton/ZarnokConfig";

	/// Registers ZarnokConfig as a configuration-asset singleton (a copy of the asset, injected on the first
	/// resolve) and Config as a factory resolving ZarnokConfig, so both serve the same object. Registers the document
	/// types first.
	static void Register(DependencyInjectionCore::Container& container);

	/// The start-up check, before anything reads the configuration: resolves ZarnokConfig from container. Without
	/// an asset at AssetPath it logs an error and goes on with the defaults (UseLocalState: the local profile). It
	/// throws ConfigurationError when the asset is invalid (a broken file must not fall back to playing offline
	/// unnoticed), when it is not registered, when its SharedConfig is unset (the text
	/// asset "sharedConfig" is missing or does not parse), or when an address the client sends to (DynamicURL; with
	/// LogServerEnabled, LogServer) is not https and not plain http to a loopback host, or a room server has no
	/// address or a port outside 1..65535. The loader's log says why an asset failed.
	static ZarnokConfig& Require(DependencyInjectionCore::Container& container);

	/// Why url may not carry requests: "" when it is https with a host, or http to localhost, 127.x.x.x or [::1].
	static std::string EndpointProblem(std::string_view url);
};

} // namespace Zarnok
