#pragma once

#include "platform/http/HttpRequest.h"

#include <string>
#include <string_view>

namespace platform::http
{

/// Which requests a transport accepts.
struct UrlPolicy
{
	/// Plain HTTP to hosts other than loopback (configuration only; off by default).
	bool AllowInsecureHttp = false;
};

/// The host part of an http(s) URL, lower-cased, without port or brackets; empty when the URL has no host.
std::string UrlHost(std::string_view url);
/// True for "localhost", 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);
/// "" when the request may be sent; else the reason it is refused.
std::string ValidateRequest(const HttpRequestInfo& info, const UrlPolicy& policy);

} // namespace platform::http
