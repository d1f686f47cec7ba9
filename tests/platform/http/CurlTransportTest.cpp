/*
 * Exercises CurlTransport over real sockets: a small HTTP or HTTPS server answers on its own
 * threads while the test thread moves transfers along by calling Poll. A typical test calls Send,
 * polls until the returned request is done, then reads status, body and error from it. Server and
 * test share an atomic echo counter and a release flag guarded by a mutex. The TLS tests write
 * generated certificates to files and hand one to the transport as its trust bundle.
 */
#include "platform/http/CurlTransport.h"

#include "tests/platform/http/SelfSignedCertificate.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::http
{
namespace
{

// A loopback peer on an ephemeral port, served on its own thread for the length of one test; HTTPS when given a
// TLS server.
class LoopbackPeer
{
public:
	LoopbackPeer() : LoopbackPeer(std::make_unique<httplib::Server>(), "http") {}
	// SSLServer derives from httplib::Server, so a TLS peer passes through the same base pointer
	// and gets the same handlers as a plain one.
	LoopbackPeer(std::unique_ptr<httplib::Server> listener, std::string urlScheme)
		: serverHolder(std::move(listener))
		, server(*serverHolder)
		, scheme(std::move(urlScheme))
	{
		server.Post("/echo",
		            [this](const httplib::Request& request, httplib::Response& response)
		            {
						// Counts only requests that got through to HTTP. A client that gives up
						// during the TLS handshake leaves the counter unchanged.
						++echoes;
						response.set_content(request.body, "application/octet-stream");
						response.set_header("X-Seen-Type", request.get_header_value("Content-Type"));
					});
		server.Post("/fail",
		            [](const httplib::Request&, httplib::Response& response)
		            {
						response.status = 500;
						response.set_content("boom", "text/plain");
					});
		server.Post("/big", [](const httplib::Request&, httplib::Response& response)
		            { response.set_content(std::string(4096, 'x'), "application/octet-stream"); });
		// The target has no listener, so a client that followed the redirect would end with a
		// connection error instead of the 302.
		server.Post("/redirect", [](const httplib::Request&, httplib::Response& response)
		            { response.set_redirect("http://127.0.0.1:1/elsewhere"); });
		server.Post("/hold",
		            [this](const httplib::Request&, httplib::Response& response)
		            {
						std::unique_lock lock(mutex);
						// The predicate covers a Release() that came before the wait as well as
						// spurious wake-ups. The ten seconds bound how long a server thread can
						// stay blocked here.
						released.wait_for(lock, std::chrono::seconds(10), [this] { return isReleased; });
						response.set_content("late", "text/plain");
					});
		// The port is known before the thread starts, so Url() is valid as soon as the constructor
		// returns.
		port = server.bind_to_any_port("127.0.0.1");
		thread = std::thread([this] { server.listen_after_bind(); });
		// A stop() issued before the accept loop runs could find nothing to stop, and the
		// destructor's join would then wait forever.
		while (!server.is_running())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}
	~LoopbackPeer()
	{
		// The order matters: a handler still blocked in /hold must be let go first, stop() then
		// ends the accept loop, and only after that can join return.
		Release();
		server.stop();
		thread.join();
	}

	std::string Url(const std::string& path) const { return UrlOn("127.0.0.1", path); }
	std::string UrlOn(const std::string& host, const std::string& path) const
	{
		return scheme + "://" + host + ":" + std::to_string(port) + path;
	}
	/// Requests that reached the echo handler.
	int Echoes() const { return echoes; }
	void Release()
	{
		// Setting the flag under the mutex keeps a handler from missing it between its check and
		// its sleep. Repeated calls are harmless, and the destructor makes one more.
		std::lock_guard lock(mutex);
		isReleased = true;
		released.notify_all();
	}

private:
	// Must stay declared before the server reference, which is bound by dereferencing this pointer
	// during construction.
	std::unique_ptr<httplib::Server> serverHolder;
	httplib::Server& server;
	std::string scheme;
	std::atomic<int> echoes = 0;
	std::thread thread;
	int port = 0;
	std::mutex mutex;
	std::condition_variable released;
	bool isReleased = false;
};

// Polls like frames do until the request is done; bounded so a broken transport fails instead of hanging.
bool PollUntilDone(CurlTransport& transport, const HttpRequest& request)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (!request.IsDone() && std::chrono::steady_clock::now() < deadline)
	{
		transport.Poll();
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	// Asks the request again instead of reporting a timeout, so one that finished in the last poll
	// before the deadline still counts.
	return request.IsDone();
}

// Leaves the method at its default. The peer registers POST handlers only, so these tests depend
// on that default being POST.
HttpRequestInfo Post(const std::string& url, std::vector<uint8_t> body)
{
	HttpRequestInfo info;
	info.Url = url;
	info.Body = std::move(body);
	return info;
}

TEST(CurlTransport, PostsBytesAndReportsStatusAndBody)
{
	LoopbackPeer peer;
	CurlTransport transport({});
	// Holds a zero byte, 0xff and both line-end characters, so treating the body as text or as a
	// null-terminated string would change it.
	const std::vector<uint8_t> body = {0x95, 0xc0, 0x00, 0xff, 0x0a, 0x0d};
	HttpRequestInfo info = Post(peer.Url("/echo"), body);
	info.ContentType = "application/json";
	auto request = transport.Send(info);
	int completions = 0;
	request->SetOnComplete([&](const HttpRequest&) { ++completions; });
	ASSERT_TRUE(PollUntilDone(transport, *request));
	EXPECT_FALSE(request->HasError()) << request->Error();
	EXPECT_EQ(request->StatusCode(), 200);
	EXPECT_EQ(request->StatusMessage(), "OK");
	EXPECT_EQ(request->ResponseBody(), body);
	EXPECT_EQ(completions, 1);

	// A 500 is a complete HTTP exchange, so it shows up in the status and not as a transport
	// error.
	auto failing = transport.Send(Post(peer.Url("/fail"), {}));
	ASSERT_TRUE(PollUntilDone(transport, *failing));
	EXPECT_FALSE(failing->HasError());
	EXPECT_EQ(failing->StatusCode(), 500);
	EXPECT_EQ(failing->StatusMessage(), "Internal Server Error");
}

TEST(CurlTransport, DoesNotFollowRedirects)
{
	LoopbackPeer peer;
	CurlTransport transport({});
	auto request = transport.Send(Post(peer.Url("/redirect"), {}));
	ASSERT_TRUE(PollUntilDone(transport, *request));
	EXPECT_EQ(request->StatusCode(), 302);
}

TEST(CurlTransport, FailsOversizedBodiesAndRefusedConnections)
{
	LoopbackPeer peer;
	CurlTransportOptions options;
	options.MaxResponseBytes = 1024;
	CurlTransport transport(options);
	// The reply has 4096 bytes against a limit of 1024; the request must fail and keep no partial
	// body.
	auto big = transport.Send(Post(peer.Url("/big"), {}));
	ASSERT_TRUE(PollUntilDone(transport, *big));
	EXPECT_TRUE(big->HasError());
	EXPECT_TRUE(big->ResponseBody().empty());

	// Port 1 on loopback: nothing listens there.
	auto refused = transport.Send(Post("http://127.0.0.1:1/api", {}));
	ASSERT_TRUE(PollUntilDone(transport, *refused));
	EXPECT_TRUE(refused->HasError());
	EXPECT_EQ(refused->StatusCode(), 0);
}

TEST(CurlTransport, AbortEndsAHeldRequestAndLimitsConcurrency)
{
	LoopbackPeer peer;
	CurlTransportOptions options;
	// With a single slot, the held transfer keeps the second request from starting until it ends.
	options.MaxConcurrent = 1;
	CurlTransport transport(options);
	auto held = transport.Send(Post(peer.Url("/hold"), {}));
	auto queued = transport.Send(Post(peer.Url("/echo"), {5}));
	for (int frame = 0; frame < 20; ++frame)
	{
		transport.Poll();
	}
	EXPECT_FALSE(held->IsDone());
	EXPECT_FALSE(queued->IsDone()); // waits behind the held transfer
	// The count covers waiting requests too: one running plus one queued gives 2.
	EXPECT_EQ(transport.ActiveCount(), 2u);

	// Abort finishes the request at once, without a Poll, and frees the slot for the queued one.
	held->Abort();
	EXPECT_TRUE(held->IsDone());
	EXPECT_TRUE(held->IsAborted());
	EXPECT_EQ(held->Error(), HttpRequest::AbortedError);
	ASSERT_TRUE(PollUntilDone(transport, *queued));
	EXPECT_EQ(queued->ResponseBody(), std::vector<uint8_t>{5});
	EXPECT_EQ(held->StatusCode(), 0); // the late reply never reaches an aborted request
	peer.Release();
}

TEST(CurlTransport, RefusesPlainHttpToOtherHostsWithoutSending)
{
	CurlTransport transport({});
	auto request = transport.Send(Post("http://backend.example/api", {}));
	EXPECT_TRUE(request->IsDone());
	EXPECT_NE(request->Error().find("loopback"), std::string::npos);
	EXPECT_EQ(transport.ActiveCount(), 0u);
}

// A TLS peer on loopback whose certificate the test makes; the trust bundles are files in a temporary folder.
class TlsFixture : public ::testing::Test
{
protected:
	// The process id in the folder name keeps test processes running at the same time apart. The
	// peer needs the certificate and key, so those members must be declared before it.
	TlsFixture()
		: folder(std::filesystem::temp_directory_path() / ("zarnok-tls-" + std::to_string(::getpid())))
		, peer(std::make_unique<httplib::SSLServer>(peerCertificate.Certificate(), peerCertificate.Key()), "https")
	{
		std::filesystem::create_directories(folder);
		WriteFile(folder / "peer.pem", peerCertificate.Pem());
		WriteFile(folder / "other.pem", otherCertificate.Pem());
	}
	~TlsFixture() override { std::filesystem::remove_all(folder); }

	static void WriteFile(const std::filesystem::path& path, const std::string& text)
	{
		// The temporary stream closes at the end of the statement, so the file is complete before
		// a transport opens it.
		std::ofstream(path, std::ios::binary) << text;
	}

	std::shared_ptr<HttpRequest> EchoTrusting(const std::string& bundle, const std::string& host)
	{
		CurlTransportOptions options;
		options.CaBundlePath = bundle.empty() ? std::string() : (folder / bundle).string();
		// A new transport for each call means no connection from an earlier case can be reused.
		// The shared request stays readable after the transport is gone.
		CurlTransport transport(options);
		auto request = transport.Send(Post(peer.UrlOn(host, "/echo"), {1, 2, 3}));
		EXPECT_TRUE(PollUntilDone(transport, *request));
		return request;
	}

	// Both certificates name the same address, so they differ in their keys and a refusal of the
	// other one cannot come from the host check.
	testing::SelfSignedCertificate peerCertificate{"127.0.0.1"};
	testing::SelfSignedCertificate otherCertificate{"127.0.0.1"};
	std::filesystem::path folder;
	LoopbackPeer peer;
};

TEST_F(TlsFixture, TrustedCertificateCarriesTheExchange)
{
	auto request = EchoTrusting("peer.pem", "127.0.0.1");
	EXPECT_FALSE(request->HasError()) << request->Error();
	EXPECT_EQ(request->StatusCode(), 200);
	EXPECT_EQ(request->ResponseBody(), (std::vector<uint8_t>{1, 2, 3}));
	EXPECT_EQ(peer.Echoes(), 1);
}

TEST_F(TlsFixture, UntrustedOrMismatchedCertificatesAreRefusedBeforeSending)
{
	struct Case
	{
		const char* Bundle;
		const char* Host;
		const char* Why;
	};
	const Case cases[] = {
		{"other.pem", "127.0.0.1", "signed by a key the bundle does not hold"},
		{"", "127.0.0.1", "self-signed, absent from the system's bundle"},
		{"peer.pem", "localhost", "issued for 127.0.0.1, not for localhost"},
	};
	for (const Case& c : cases)
	{
		auto request = EchoTrusting(c.Bundle, c.Host);
		EXPECT_TRUE(request->HasError()) << c.Why;
		EXPECT_EQ(request->StatusCode(), 0) << c.Why;
		EXPECT_TRUE(request->ResponseBody().empty()) << c.Why;
	}
	// One peer serves all three cases, so zero here means none of them got a request as far as the
	// handler.
	EXPECT_EQ(peer.Echoes(), 0);
}

} // namespace
} // namespace platform::http
