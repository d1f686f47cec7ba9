/*
 * Checks which links may be opened and how an accepted one is handed to a process spawner. A
 * recording spawner stands in for real processes, except in the last test, which starts them.
 */
#include "platform/services/LinkOpener.h"

#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

namespace platform::services
{
namespace
{

TEST(LinkOpener, AcceptsOnlyHttpsAndLoopbackHttp)
{
	struct Case
	{
		const char* url;
		bool allowed;
	};
	// The scheme is compared without regard to case. For plain http the whole host has to be a
	// loopback name or address, so one that merely begins with localhost is refused, as are links
	// without a host and those with spaces, quotes or backticks.
	const Case cases[] = {
		{"https://zarnok.example/support?lang=en", true},
		{"HTTPS://Example.com", true},
		{"http://localhost:8080/callback", true},
		{"http://127.0.0.1/x", true},
		{"http://[::1]:9000/", true},
		{"http://example.com/", false},
		{"http://localhost.evil.example/", false},
		{"http://user@evil.example/", false},
		{"ftp://example.com/", false},
		{"file:///etc/passwd", false},
		{"javascript:alert(1)", false},
		{"https://", false},
		{"https:///path", false},
		{"--help", false},
		{"https://example.com/a b", false},
		{"https://example.com/$(reboot)`x`", false},
		{"https://example.com/\"; rm -rf ~", false},
		{"", false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(LinkOpener::IsAllowed(c.url), c.allowed) << c.url;
	}
	// The prefix has 20 characters, so this otherwise valid link is 2120 long and fails on length
	// alone.
	EXPECT_FALSE(LinkOpener::IsAllowed("https://example.com/" + std::string(2100, 'a')));
}

TEST(LinkOpener, SpawnsXdgOpenByArgumentVectorAndRefusesOthers)
{
	RecordingProcessSpawner spawner;
	LinkOpener opener(spawner);
	core::LogCapture capture;
	EXPECT_TRUE(opener.OpenUrl("https://example.com/a;b&c|d"));
	EXPECT_FALSE(opener.OpenUrl("http://example.com/"));
	ASSERT_EQ(spawner.Spawned().size(), 1u);
	// The whole link is one argument: no shell ever splits or interprets it.
	EXPECT_EQ(spawner.Spawned()[0], (std::vector<std::string>{"xdg-open", "https://example.com/a;b&c|d"}));
	EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "refused"));
	// A failed start also returns false but is logged as an error, while a refused link is only a
	// warning.
	spawner.SetSucceed(false);
	EXPECT_FALSE(opener.OpenUrl("https://example.com/"));
	EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "could not be started"));
}

TEST(PosixProcessSpawner, ReportsAProgramThatCannotBeStarted)
{
	PosixProcessSpawner spawner;
	EXPECT_FALSE(spawner.Spawn({}));
	// A missing program has to be reported by Spawn itself and not only later by an exit code.
	EXPECT_FALSE(spawner.Spawn({"zarnok-no-such-program-xyz"}));
	EXPECT_TRUE(spawner.Spawn({"true"}));
}

} // namespace
} // namespace platform::services
