#include "servers/backend/BackendServer.h"

#include "platform/core/Log.h"
#include "servers/backend/BackendService.h"
#include "servers/backend/internal/BoundedWorkerPool.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <optional>
#include <span>
#include <thread>

namespace servers::backend
{

namespace
{

/// Connections waiting to be accepted. The library's default of 5 drops connection attempts as soon as a few dozen
/// clients connect at once, and each dropped attempt costs its client a second before it tries again.
constexpr int ListenBacklog = 1024;

/// The library's task queue over a pool whose queue is bounded: when every worker is busy and the queue is full, the
/// accept loop waits and new connections stay in the listen backlog.
class BoundedTaskQueue final : public httplib::TaskQueue
{
public:
	BoundedTaskQueue(std::size_t workers, std::size_t maxWaiting) : pool(workers, maxWaiting) {}
	void enqueue(std::function<void()> job) override { pool.Enqueue(std::move(job)); }
	void shutdown() override { pool.Shutdown(); }

private:
	internal::BoundedWorkerPool pool;
};

void Refuse(httplib::Response& response, int status, const std::string& text)
{
	response.status = status;
	response.set_content(text, "text/plain");
}

/// Sends the reply's body and then closes the connection: the library ends a kept connection only when writing a
/// reply fails, so the body goes out through a provider that reports failure once it wrote everything. An empty body
/// becomes the status code, as the provider must write at least once.
void CloseAfterReply(httplib::Response& response)
{
	std::string body = response.body.empty() ? std::to_string(response.status) : response.body;
	std::string type = response.get_header_value("Content-Type");
	response.body.clear();
	response.headers.erase("Content-Type");
	response.set_header("Connection", "close");
	const std::size_t length = body.size();
	response.set_content_provider(
		length, type.empty() ? "text/plain" : type,
		[text = std::move(body)](std::size_t offset, std::size_t size, httplib::DataSink& sink)
		{
			sink.write(text.data() + offset, size);
			return false;
		});
}

/// A refusal decided from the headers alone.
struct EarlyRefusal
{
	int Status = 0;
	std::string Text;
};

/// Refuses a body in a form the protocol does not use, or declared above limit, before any of it is read.
std::optional<EarlyRefusal> RefuseFromHeaders(const httplib::Request& request, std::size_t limit)
{
	const std::string encoding = request.get_header_value("Content-Encoding");
	if (!encoding.empty() && encoding != "identity")
	{
		return EarlyRefusal{415, "content encodings are not accepted"};
	}
	const std::string transfer = request.get_header_value("Transfer-Encoding");
	if (!transfer.empty() && transfer != "chunked")
	{
		return EarlyRefusal{501, "only the chunked transfer encoding is accepted"};
	}
	if (request.has_header("Content-Length") && request.get_header_value<uint64_t>("Content-Length") > limit)
	{
		return EarlyRefusal{413, "the body is above " + std::to_string(limit) + " bytes"};
	}
	return std::nullopt;
}

} // namespace

struct BackendServer::Impl
{
	Impl(BackendOptions options, Zarnok::Definitions definitions,
	     std::optional<Zarnok::Definitions> previousDefinitions, CoreFactory factory,
	     const platform::runtime::IClock& clock)
		: maxBodyBytes(options.MaxBodyBytes)
		, maxConnections(options.MaxConnections)
		, maxWaitingConnections(options.MaxWaitingConnections)
		, readTimeoutSeconds(options.ReadTimeoutSeconds)
		, maxRequestsPerConnection(options.MaxRequestsPerConnection)
		, bodyDeadline(std::chrono::seconds(options.BodyDeadlineSeconds))
		, service(std::move(options), std::move(definitions), std::move(previousDefinitions), std::move(factory), clock)
	{
	}

	void Serve(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader)
	{
		const auto started = std::chrono::steady_clock::now();
		const std::string method = request.matches[1].str();
		std::string text;
		if (const std::string refusal = ReadBody(request, reader, service.MaxBodyBytes(method), response, text);
		    !refusal.empty())
		{
			logger.Info("POST /" + method + " " + std::to_string(response.status) + " refused: " + refusal);
			return;
		}
		const std::span<const uint8_t> body(reinterpret_cast<const uint8_t*>(text.data()), text.size());
		const HttpReply reply = service.Handle(method, body);
		if (reply.DelayMs > 0)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(reply.DelayMs));
		}
		response.status = reply.Status;
		response.set_content(std::string(reply.Body.begin(), reply.Body.end()), reply.ContentType);
		const auto elapsed =
			std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
		logger.Info("POST /" + method + " " + std::to_string(reply.Status) + " " + reply.LogNote + " " +
		            std::to_string(elapsed.count()) + "ms");
	}

	/// Reads the body into text, at most limit bytes after transfer decoding and within the body deadline. Empty
	/// when read; otherwise the response is the refusal and the result says why.
	std::string ReadBody(const httplib::Request& request, const httplib::ContentReader& reader, std::size_t limit,
	                     httplib::Response& response, std::string& text) const
	{
		const std::optional<EarlyRefusal> early = RefuseFromHeaders(request, limit);
		const auto deadline = std::chrono::steady_clock::now() + bodyDeadline;
		bool tooLarge = false;
		bool tooSlow = false;
		const bool read = reader(
			[&](const char* data, std::size_t length)
			{
				if (early)
				{
					return false;
				}
				tooLarge = length > limit - text.size();
				tooSlow = std::chrono::steady_clock::now() > deadline;
				if (tooLarge || tooSlow)
				{
					return false;
				}
				text.append(data, length);
				return true;
			});
		if (early)
		{
			Refuse(response, early->Status, early->Text);
			return early->Text;
		}
		if (tooLarge)
		{
			Refuse(response, 413, "the body is above " + std::to_string(limit) + " bytes");
			return "body too large";
		}
		if (tooSlow || !read)
		{
			Refuse(response, tooSlow ? 408 : 400, tooSlow ? "the body came too slowly" : "the body could not be read");
			return tooSlow ? "body too slow" : "body unreadable";
		}
		return {};
	}

	std::size_t maxBodyBytes;
	std::size_t maxConnections;
	std::size_t maxWaitingConnections;
	int readTimeoutSeconds;
	std::size_t maxRequestsPerConnection;
	std::chrono::steady_clock::duration bodyDeadline;
	/// Looked up once: every request logs a line.
	platform::core::NamedLogger logger = platform::core::Log::Named("Backend");
	BackendService service;
	httplib::Server http;
	/// The listening socket, once bound.
	socket_t listenSocket = INVALID_SOCKET;
	std::thread thread;
	uint16_t port = 0;
};

BackendServer::BackendServer(BackendOptions options, Zarnok::Definitions definitions,
                             std::optional<Zarnok::Definitions> previousDefinitions, CoreFactory factory,
                             const platform::runtime::IClock& clock)
	: impl(std::make_unique<Impl>(std::move(options), std::move(definitions), std::move(previousDefinitions),
                                  std::move(factory), clock))
{
	impl->http.set_payload_max_length(impl->maxBodyBytes);
	impl->http.set_read_timeout(impl->readTimeoutSeconds, 0);
	// A connection carries several requests, up to the cap; one idle for the read time-out is closed, from the
	// start too. A refused body is never read whole, and the library would take its bytes for the next request, so
	// every error reply closes its connection.
	impl->http.set_keep_alive_max_count(impl->maxRequestsPerConnection);
	impl->http.set_keep_alive_timeout(impl->readTimeoutSeconds);
	impl->http.set_error_handler(httplib::Server::HandlerWithResponse(
		[](const httplib::Request&, httplib::Response& response)
		{
			CloseAfterReply(response);
			return httplib::Server::HandlerResponse::Handled;
		}));
	impl->http.new_task_queue = [this]
	{ return new BoundedTaskQueue(impl->maxConnections, impl->maxWaitingConnections); };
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
	impl->http.Post(R"(/([A-Za-z]+(?:\.ashx)?))",
	                [this](const httplib::Request& request, httplib::Response& response,
	                       const httplib::ContentReader& reader) { impl->Serve(request, response, reader); });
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
