/*
 * Pins down how a failed assertion reports itself: the exception text is the message wrapped in a
 * colour tag, or empty when no message is given, while a true condition throws nothing. It also
 * covers the filter that shortens assertion stack traces.
 */
#include "libs/utils/D.h"

#include <gtest/gtest.h>

namespace
{

TEST(D, FailedAssertThrowsTheColourTaggedMessage)
{
	try
	{
		D::Assert(false, "Missing instance of type 'X'!");
		FAIL() << "no exception";
	}
	catch (const D::AssertionFailedException& exception)
	{
		EXPECT_STREQ(exception.what(), "<color=#cc5555ff>Missing instance of type 'X'!</color>");
	}
}

TEST(D, AssertWithoutMessageThrowsTheEmptyMessage)
{
	try
	{
		D::Assert(false);
		FAIL() << "no exception";
	}
	catch (const platform::core::AssertionException& exception)
	{
		EXPECT_STREQ(exception.what(), "");
	}
}

TEST(D, TrueConditionDoesNothing)
{
	EXPECT_NO_THROW(D::Assert(true, "never shown"));
	EXPECT_NO_THROW(D::Assert(true));
}

TEST(D, StackTraceDropsTheFirstLineAndAddComponentFrames)
{
	using Exception = D::AssertionFailedException;
	EXPECT_EQ(Exception::FilterStackTrace("D::Assert\nGame::Awake\nObject::AddComponent<T>\nMain"),
	          "Game::Awake\nMain");
	EXPECT_EQ(Exception::FilterStackTrace("only line"), "");
	EXPECT_EQ(Exception::FilterStackTrace(""), "");
	// The empty middle line is kept: only the first line goes, so the result starts with a line
	// break.
	EXPECT_EQ(Exception::FilterStackTrace("first\n\nthird"), "\nthird");
}

} // namespace
