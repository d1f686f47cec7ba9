/*
 * Tests URL parsing and request validation without any transport. ValidateRequest returns an error
 * text that is empty on acceptance, so the tests compare its emptiness with the expected verdict.
 */
#include "platform/http/UrlPolicy.h"

#include <gtest/gtest.h>

namespace platform::http
{
namespace
{

HttpRequestInfo Post(std::string url)
{
	HttpRequestInfo info;
	info.Url = std::move(url);
	return info;
}

TEST(UrlPolicy, HostIsExtractedWithoutPortUserOrBrackets)
{
	EXPECT_EQ(UrlHost("https://Example.COM:8443/api?x=1"), "example.com");
	EXPECT_EQ(UrlHost("http://user@127.0.0.1:80/"), "127.0.0.1");
	EXPECT_EQ(UrlHost("http://[::1]:5000/x"), "::1");
	EXPECT_EQ(UrlHost("no-scheme/path"), "");
}

TEST(UrlPolicy, AcceptsHttpsAnywhereAndPlainHttpOnlyToLoopback)
{
	struct Case
	{
		const char* url;
		bool allowInsecure;
		bool accepted;
	};
	// The flag widens plain HTTP only: the same backend URL turns from refused to accepted, while
	// ftp and file stay refused even with it set.
	const Case cases[] = {
		{"https://backend.example/api/SyncTime", false, true},
		{"http://127.0.0.1:5000/api", false, true},
		{"http://localhost/api", false, true},
		{"http://[::1]:8080/", false, true},
		{"http://backend.example/api", false, false},
		{"http://backend.example/api", true, true},
		{"ftp://backend.example/file", true, false},
		{"file:///etc/passwd", true, false},
		{"https:///nohost", false, false},
		{"http://127.0.0.1/a b", false, false},
	};
	for (const Case& c : cases)
	{
		UrlPolicy policy;
		policy.AllowInsecureHttp = c.allowInsecure;
		EXPECT_EQ(ValidateRequest(Post(c.url), policy).empty(), c.accepted) << c.url;
	}
}

TEST(UrlPolicy, RefusesHeaderInjectionAndOtherMethods)
{
	HttpRequestInfo info = Post("https://backend.example/api");
	// The line break would end this header and start a second one. Each step below resets the
	// previous bad field, so every refusal has a single cause, and the final GET shows the rest of
	// the request is valid.
	info.Headers = {{"X-Id", "1\r\nX-Evil: 2"}};
	EXPECT_FALSE(ValidateRequest(info, {}).empty());
	info.Headers = {{"Bad:Name", "1"}};
	EXPECT_FALSE(ValidateRequest(info, {}).empty());
	info.Headers = {};
	info.ContentType = "text/plain\nX: y";
	EXPECT_FALSE(ValidateRequest(info, {}).empty());
	info.ContentType = "application/json";
	info.Method = "DELETE";
	EXPECT_FALSE(ValidateRequest(info, {}).empty());
	info.Method = "GET";
	EXPECT_TRUE(ValidateRequest(info, {}).empty());
}

} // namespace
} // namespace platform::http
