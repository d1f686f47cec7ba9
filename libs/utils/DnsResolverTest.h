#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace TavrikLib::Utils
{

/// A one-shot check, on a worker thread, whether a host name resolves; reports on the main thread and then
/// destroys its object. Disabling it while the lookup runs abandons the lookup without waiting (the detached
/// worker finishes on its own and its result is dropped), so the main thread never blocks on a slow resolver.
class DnsResolverTest : public platform::core::Component
{
public:
	/// Resolves host; returns an empty text on success, else the error. Runs on the worker thread.
	using Resolver = std::function<std::string(const std::string& host)>;

	/// Creates a persistent object "DnsResolverTest" that checks hostName and calls onResult(true when it resolved)
	/// in a later frame. A failed lookup is logged as an error first.
	static DnsResolverTest& TestHost(std::string_view hostName, std::function<void(bool)> onResult);
	/// Replaces the resolver used by lookups started from now on; an empty one restores the system resolver.
	static void SetResolver(Resolver resolver);

	void Start() override;
	void Update() override;
	void OnDisable() override;

private:
	struct Lookup;

	std::string uri;
	std::function<void(bool)> onResult;
	std::shared_ptr<Lookup> lookup;
};

} // namespace TavrikLib::Utils
