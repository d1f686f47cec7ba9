/*
 * Checks a host name without holding up the frame loop. TestHost stores the name and callback on a
 * new component, Start hands the name to a detached thread, and Update polls the shared Lookup
 * until the result is in. Update then reports and destroys the object.
 */
#include "libs/utils/DnsResolverTest.h"

#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

namespace TavrikLib::Utils
{

namespace
{

std::string SystemResolve(const std::string& host)
{
	addrinfo hints{};
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* entries = nullptr;
	const int status = getaddrinfo(host.c_str(), nullptr, &hints, &entries);
	if (status != 0)
	{
		return "Host '" + host + "' did not resolve: " + gai_strerror(status);
	}
	// Success alone matters, so the address list is released unread.
	freeaddrinfo(entries);
	return {};
}

DnsResolverTest::Resolver& CurrentResolver()
{
	static DnsResolverTest::Resolver resolver = SystemResolve;
	return resolver;
}

} // namespace

/// Shared by the main thread and the worker: the worker writes error, then lowers running.
struct DnsResolverTest::Lookup
{
	std::atomic<bool> running{true};
	std::string error;
};

DnsResolverTest& DnsResolverTest::TestHost(std::string_view hostName, std::function<void(bool)> onResult)
{
	DnsResolverTest& test =
		platform::core::SceneObject::CreatePersistent("DnsResolverTest").AddComponent<DnsResolverTest>();
	// Start copies uri into the worker, so it has to be set before Start runs.
	test.uri = std::string(hostName);
	test.onResult = std::move(onResult);
	return test;
}

void DnsResolverTest::SetResolver(Resolver resolver)
{
	CurrentResolver() = resolver ? std::move(resolver) : Resolver(SystemResolve);
}

void DnsResolverTest::Start()
{
	lookup = std::make_shared<Lookup>();
	// The lambda captures copies and not the component, so the worker can outlive it; its
	// shared_ptr keeps the Lookup alive.
	std::thread(
		[state = lookup, resolver = CurrentResolver(), host = uri]
		{
			// An exception leaving a thread's function would terminate the process, so its text
			// becomes the lookup's error.
			try
			{
				state->error = resolver(host);
			}
			catch (const std::exception& exception)
			{
				state->error = exception.what();
			}
			// This release store pairs with the acquire load in Update, making error fully visible
			// once running reads false.
			state->running.store(false, std::memory_order_release);
		})
		.detach();
}

void DnsResolverTest::Update()
{
	if (!lookup || lookup->running.load(std::memory_order_acquire))
	{
		return;
	}
	const bool resolved = lookup->error.empty();
	if (!resolved)
	{
		platform::core::Log::Error(lookup->error);
	}
	// Dropped before the callback, so a further Update finds no lookup and cannot report twice.
	lookup.reset();
	if (onResult)
	{
		onResult(resolved);
	}
	platform::core::EngineObject::Destroy(Object());
}

void DnsResolverTest::OnDisable()
{
	lookup.reset();
}

} // namespace TavrikLib::Utils
