/*
 * Decides whether a transport may send a request. ValidateRequest checks method, scheme, URL, host
 * and headers in turn and returns the first reason for refusal; UrlHost supplies the host for the
 * loopback rule.
 */
#include "platform/http/UrlPolicy.h"

#include <algorithm>
#include <cctype>

namespace platform::http
{
namespace
{

bool StartsWith(std::string_view text, std::string_view prefix)
{
	return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string Lower(std::string_view text)
{
	std::string result(text);
	std::transform(result.begin(), result.end(), result.begin(),
	               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return result;
}

bool HasLineBreak(std::string_view text)
{
	return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::string UrlHost(std::string_view url)
{
	const size_t schemeEnd = url.find("://");
	if (schemeEnd == std::string_view::npos)
	{
		return {};
	}
	std::string_view rest = url.substr(schemeEnd + 3);
	// After the scheme, "me@Box:80/a" is cut to "me@Box:80", then "Box:80", and ends as "box". The
	// path goes first so that an '@' or ':' in it cannot be taken for part of the host.
	rest = rest.substr(0, rest.find_first_of("/?#"));
	const size_t at = rest.rfind('@');
	if (at != std::string_view::npos)
	{
		rest = rest.substr(at + 1);
	}
	// A bracketed IPv6 host contains colons itself, so it is handled before the port is cut:
	// "[::1]:80" gives "::1".
	if (StartsWith(rest, "["))
	{
		const size_t close = rest.find(']');
		return close == std::string_view::npos ? std::string() : Lower(rest.substr(1, close - 1));
	}
	return Lower(rest.substr(0, rest.find(':')));
}

bool IsLoopbackHost(std::string_view host)
{
	return host == "localhost" || host == "::1" || StartsWith(host, "127.");
}

std::string ValidateRequest(const HttpRequestInfo& info, const UrlPolicy& policy)
{
	if (info.Method != "POST" && info.Method != "GET")
	{
		return "Unsupported HTTP method: " + info.Method;
	}
	const std::string url = Lower(info.Url);
	const bool https = StartsWith(url, "https://");
	if (!https && !StartsWith(url, "http://"))
	{
		return "Unsupported URL scheme: " + info.Url;
	}
	if (HasLineBreak(info.Url) || url.find(' ') != std::string::npos)
	{
		return "Malformed URL";
	}
	const std::string host = UrlHost(info.Url);
	if (host.empty())
	{
		return "URL has no host: " + info.Url;
	}
	if (!https && !IsLoopbackHost(host) && !policy.AllowInsecureHttp)
	{
		return "Plain HTTP is allowed only to loopback hosts: " + host;
	}
	if (HasLineBreak(info.ContentType))
	{
		return "Malformed content type";
	}
	for (const auto& [name, value] : info.Headers)
	{
		// A line break would start another header line, and a colon in the name would end the name
		// early.
		if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
		{
			return "Malformed header: " + name;
		}
	}
	return {};
}

} // namespace platform::http
