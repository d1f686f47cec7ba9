#pragma once

#include "platform/http/IHttpTransport.h"
#include "platform/http/UrlPolicy.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform::http
{

/// One scripted outcome of the fake transport.
struct FakeReply
{
	int Status = 200;
	std::string StatusMessage = "OK";
	std::vector<uint8_t> Body;
	/// Non-empty: the request fails with this transport error instead of replying.
	std::string TransportError;
	/// Polls before the outcome shows; 0 shows it on the first poll after sending. NeverCompletes keeps it open.
	int DelayPolls = 0;

	static constexpr int NeverCompletes = -1;

	/// A 200 reply with this body.
	static FakeReply Ok(std::vector<uint8_t> body);
	/// A reply with this status and an empty body.
	static FakeReply WithStatus(int status, std::string message);
	/// A transport failure ("connection closed", "timed out").
	static FakeReply Error(std::string text);
	/// A request that stays in flight until aborted.
	static FakeReply Hang();
};

/// A transport for tests: answers requests in sending order from a script and records every request sent. With
/// an empty script a request stays in flight until a reply is scripted. Same URL checks as the real transport.
class FakeTransport final : public IHttpTransport
{
public:
	FakeTransport() = default;
	explicit FakeTransport(UrlPolicy urlPolicy) : policy(urlPolicy) {}

	std::shared_ptr<HttpRequest> Send(HttpRequestInfo info) override;
	void Poll() override;
	std::size_t ActiveCount() const override;

	/// Appends an outcome for the next request that has none yet.
	void Script(FakeReply reply);
	/// Every accepted request in sending order (refused ones are not recorded).
	const std::vector<HttpRequestInfo>& Sent() const { return sent; }

private:
	struct Pending
	{
		std::shared_ptr<HttpRequest> request;
		bool hasReply = false;
		FakeReply reply;
	};

	void AssignScript();

	UrlPolicy policy;
	std::deque<FakeReply> script;
	std::vector<Pending> pending;
	std::vector<HttpRequestInfo> sent;
};

} // namespace platform::http
