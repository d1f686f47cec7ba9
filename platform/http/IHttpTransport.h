#pragma once

#include "platform/http/HttpRequest.h"

#include <memory>

namespace platform::http
{

/// Sends HTTP requests and advances them once per frame. Main thread only.
class IHttpTransport
{
public:
	virtual ~IHttpTransport() = default;
	/// Starts (or queues) a transfer and returns its state. A request the transport refuses (bad scheme, plain HTTP
	/// to a non-loopback host, bad method or header) comes back already done with an error; never throws for it.
	virtual std::shared_ptr<HttpRequest> Send(HttpRequestInfo info) = 0;
	/// Advances every transfer; finished ones become done and run their completion handlers here.
	virtual void Poll() = 0;
	/// Transfers started or waiting and not yet done.
	virtual std::size_t ActiveCount() const = 0;
};

} // namespace platform::http
