#pragma once

#include "platform/http/IHttpTransport.h"
#include "platform/http/UrlPolicy.h"

#include <cstddef>
#include <memory>

namespace platform::http
{

/// Settings of the libcurl transport.
struct CurlTransportOptions
{
	UrlPolicy Policy;
	/// Connect time-out in milliseconds; the whole-request time-out is the caller's. [Limit: > 0]
	long ConnectTimeoutMs = 10000;
	/// Transfers running at once; more wait in sending order. [Limit: >= 1]
	std::size_t MaxConcurrent = 8;
	/// A response body above this many bytes fails the request.
	std::size_t MaxResponseBytes = 32u * 1024u * 1024u;
	/// Certificate bundle file for HTTPS; empty uses the system's. Verification is always on.
	std::string CaBundlePath;
};

/// HTTP over libcurl's multi interface. Transfers run inside libcurl without blocking; Poll (once per frame, main
/// thread) drives them and publishes finished ones. HTTPS verifies the peer and host name; redirects are not
/// followed (a 3xx reply is returned as it came).
class CurlTransport final : public IHttpTransport
{
public:
	explicit CurlTransport(CurlTransportOptions options);
	~CurlTransport() override;
	CurlTransport(const CurlTransport&) = delete;
	CurlTransport& operator=(const CurlTransport&) = delete;

	std::shared_ptr<HttpRequest> Send(HttpRequestInfo info) override;
	void Poll() override;
	std::size_t ActiveCount() const override;

private:
	struct Impl;
	std::unique_ptr<Impl> impl;
};

} // namespace platform::http
