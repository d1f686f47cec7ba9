#include "servers/backend/BackendServer.h"

#include "platform/core/Log.h"
#include "servers/backend/BackendService.h"
#include "shared_logic/engine/Definitions.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <span>
#include <thread>

namespace servers::backend
{

namespace
{

/// Workers serving connections. A client that keeps its connection open between calls (libcurl does) holds a worker
/// while it waits for its next call, so the pool must exceed the clients served at once.
constexpr std::size_t WorkerThreads = 128;
/// Connections waiting to be accepted. The library's default of 5 drops connection attempts as soon as a few dozen
/// clients connect at once, and each dropped attempt costs its client a second before it tries again.
constexpr int ListenBacklog = 1024;

} // namespace

struct BackendServer::Impl
{
	Impl(BackendOptions options, Zarnok::Definitions definitions, CoreFactory factory,
	     const platform::runtime::IClock& clock)
		: maxBodyBytes(options.MaxBodyBytes)
		, service(std::move(options), std::move(definitions), std::move(factory), clock)
	{
	}

	void Serve(const httplib::Request& request, httplib::Response& response)
	{
		const auto started = std::chrono::steady_clock::now();
		const std::string method = request.matches[1].str();
		const std::span<const uint8_t> body(reinterpret_cast<const uint8_t*>(request.body.data()), request.body.size());
		const HttpReply reply = service.Handle(method, body);
		if (reply.DelayMs > 0)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(reply.DelayMs));
		}
		response.status = reply.Status;
		response.set_content(std::string(reply.Body.begin(), reply.Body.end()), reply.ContentType);
		const auto elapsed =
			std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
		platform::core::Log::Named("Backend").Info("POST /" + method + " " + std::to_string(reply.Status) + " " +
		                                           reply.LogNote + " " + std::to_string(elapsed.count()) + "ms");
	}

	std::size_t maxBodyBytes;
	BackendService service;
	httplib::Server http;
	/// The listening socket, once bound.
	socket_t listenSocket = INVALID_SOCKET;
	std::thread thread;
	uint16_t port = 0;
};

BackendServer::BackendServer(BackendOptions options, Zarnok::Definitions definitions, CoreFactory factory,
                             const platform::runtime::IClock& clock)
	: impl(std::make_unique<Impl>(std::move(options), std::move(definitions), std::move(factory), clock))
{
	impl->http.set_payload_max_length(impl->maxBodyBytes);
	impl->http.new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };
	impl->http.set_socket_options(
		[this](socket_t socket)
		{
			httplib::default_socket_options(socket);
			// Accepted sockets inherit it: a reply's header and body go out at once, not a delayed ACK apart.
			const int noDelay = 1;
			setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
			impl->listenSocket = socket;
		});
	// Method names are letters; the remote-log endpoints end in ".ashx". Anything else is left to the 404 answer.
	impl->http.Post(R"(/([A-Za-z]+(?:\.ashx)?))", [this](const httplib::Request& request, httplib::Response& response)
	                { impl->Serve(request, response); });
}

BackendServer::~BackendServer()
{
	Stop();
}

bool BackendServer::Start(uint16_t port)
{
	if (impl->thread.joinable())
	{
		return false;
	}
	const int bound =
		port == 0 ? impl->http.bind_to_any_port("127.0.0.1") : (impl->http.bind_to_port("127.0.0.1", port) ? port : -1);
	if (bound <= 0)
	{
		return false;
	}
	impl->port = static_cast<uint16_t>(bound);
	// The library listens with its own small backlog; listening again on the bound socket only raises it.
	if (::listen(impl->listenSocket, ListenBacklog) != 0)
	{
		platform::core::Log::Named("Backend").Warning("the listen backlog stays at the library's default");
	}
	impl->thread = std::thread([this] { impl->http.listen_after_bind(); });
	for (int waited = 0; waited < 5000 && !impl->http.is_running(); ++waited)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	if (!impl->http.is_running())
	{
		Stop();
		return false;
	}
	return true;
}

uint16_t BackendServer::Port() const
{
	return impl->port;
}

void BackendServer::Stop()
{
	if (impl->thread.joinable())
	{
		impl->http.stop();
		impl->thread.join();
	}
}

void BackendServer::SetFaults(FaultOptions faults)
{
	impl->service.SetFaults(std::move(faults));
}

BackendService& BackendServer::Service()
{
	return impl->service;
}

} // namespace servers::backend
