/*
 * Tests composite formatting, where numbered items in braces are replaced by arguments with an
 * optional width and format. The same engine has three ways to fail: FormatStrict throws, Format
 * returns the text unchanged and calls the installed handler, and TryFormatList returns the error
 * in its result. The handler is shared state, so the fixture installs it before each test and
 * removes it afterwards.
 */
#include "platform/runtime/Format.h"

#include "platform/runtime/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace platform::runtime;

enum class Mode
{
	Solo,
	Squad,
};
ZARNOK_DESCRIBE_ENUM(Mode, Solo, Squad)

TEST(Format, ItemsAlignmentAndEscapes)
{
	const TimeSpan fiveMinutes = TimeSpan::FromWholeSeconds(300);
	const DateTime time = DateTime::ParseIso("2024-01-31T12:00:00Z").value();
	struct Case
	{
		std::string actual;
		const char* expected;
	};
	// A positive width pads on the left, a negative one on the right, and longer text is never
	// cut. The item format is applied first: 7 with D2 becomes 07 and is then padded to width 4.
	// The value 2.25 is exact in binary, so 2.3 shows that a midpoint rounds away from zero. A
	// doubled brace inside an item format stands for one brace, so the quoted part after 4 prints
	// a single one.
	const Case cases[] = {
		{FormatStrict("{0} of {1}", 3, 10), "3 of 10"},
		{FormatStrict("{1}{0}{1}", "a", "b"), "bab"},
		{FormatStrict("{{{0}}}", 5), "{5}"},
		{FormatStrict("}}{{"), "}{"},
		{FormatStrict("[{0,5}]", 42), "[   42]"},
		{FormatStrict("[{0,-5}]", 42), "[42   ]"},
		{FormatStrict("[{0 , -4 :D2}]", 7), "[07  ]"},
		{FormatStrict("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]"}, // one UTF-16 unit
		{FormatStrict("[{0,2}]", "long"), "[long]"},
		{FormatStrict("{0:D2}:{1:D2}", 5, 7), "05:07"},
		{FormatStrict("{0:N0}", 1234567), "1,234,567"},
		{FormatStrict("{0:0.0}", 2.25f), "2.3"},
		{FormatStrict("{0:#0.#}", 12.0), "12"},
		{FormatStrict("{0:mm\\:ss}", fiveMinutes), "05:00"},
		{FormatStrict("{0:hh\\:mm\\:ss}", TimeSpan::FromWholeSeconds(3725)), "01:02:05"},
		{FormatStrict("{0}", fiveMinutes), "00:05:00"},
		{FormatStrict("{0:yyyy-MM-dd}", time), "2024-01-31"},
		{FormatStrict("{0}", 0.1f), "0.1"},
		{FormatStrict("{0}", 1.0 / 3.0), "0.333333333333333"},
		{FormatStrict("{0} {1}", true, false), "True False"},
		{FormatStrict("{0}|{1}", nullptr, 'x'), "|x"},
		{FormatStrict("{0}", Mode::Squad), "Squad"},
		{FormatStrict("{0:D2}", uint8_t{3}), "03"},
		{FormatStrict("{0}", int64_t{-9000000000}), "-9000000000"},
		{FormatStrict("{0:x2}{1:x2}", 10, 255), "0aff"},
		{FormatStrict("{0:0'}}'}", 4), "4}"},
		{FormatStrict("no items"), "no items"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.actual, c.expected);
	}
}

// Keeps the last report and a running count in static members, because Record is a static function
// with no object to write to. The texts are copied, so they stay readable after the views passed
// to the handler have expired.
struct ReportedError
{
	static inline std::string format;
	static inline std::string error;
	static inline int count = 0;

	static void Record(std::string_view formatText, std::string_view errorText)
	{
		format = formatText;
		error = errorText;
		++count;
	}
};

class SafeFormatTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ReportedError::count = 0;
		SetFormatErrorHandler(&ReportedError::Record);
	}
	// Removing the handler also undoes the throwing one that a test may have installed, so it
	// cannot affect later tests.
	void TearDown() override { SetFormatErrorHandler(nullptr); }
};

TEST_F(SafeFormatTest, MalformedFormatsComeBackUnchangedAndAreReported)
{
	const char* malformed[] = {
		"{2} missing",   // index beyond the arguments
		"{0",            // unclosed
		"{0:D2",         // unclosed with a format
		"{0,5",          // unclosed with an alignment
		"left } alone",  // stray closing brace
		"{a}",           // not an index
		"{-1}",          // negative index
		"{ 0}",          // blank before the index
		"{0,}",          // empty alignment
		"{0:D{2}}",      // brace inside the item format
		"{0:Q}",         // a format the argument does not take
		"{99999999999}", // index too large to read
		"end {",
	};
	int expectedReports = 0;
	for (const char* format : malformed)
	{
		// Each format gets the single argument 7, so index 0 is the only valid one. The count must
		// rise by exactly one per call, which rules out both silent failures and double reports.
		const std::string text = Format(format, 7);
		++expectedReports;
		EXPECT_EQ(text, format);
		EXPECT_EQ(ReportedError::count, expectedReports) << format;
		EXPECT_EQ(ReportedError::format, format);
		EXPECT_FALSE(ReportedError::error.empty());
	}
	// An unescaped colon is an error for a time span, so the whole text stays unformatted.
	EXPECT_EQ(Format("{0:mm\\:ss} {0:mm:ss}", TimeSpan::FromWholeSeconds(5)), "{0:mm\\:ss} {0:mm:ss}");
	// D2 is a format for integers, so a double is refused instead of being rounded.
	EXPECT_EQ(Format("{0:D2}", 1.5), "{0:D2}");
	EXPECT_NE(ReportedError::error.find("does not apply"), std::string::npos);
}

TEST_F(SafeFormatTest, StrictModeThrows)
{
	// FormatStrict throws although the recording handler is installed. With the throwing handler
	// in place, Format does the same.
	EXPECT_THROW(FormatStrict("{1}", 1), FormatError);
	SetFormatErrorHandler(&ThrowFormatError);
	try
	{
		Format("{0} {1}", 1);
		FAIL() << "no exception in strict mode";
	}
	catch (const FormatError& error)
	{
		const std::string what = error.what();
		EXPECT_EQ(what.rfind("Input string was not in a correct format.", 0), 0u) << what;
		EXPECT_NE(what.find("argument index 1"), std::string::npos) << what;
	}
	const std::array<FormatArg, 1> args = {FormatArg(3)};
	// The throwing handler is still installed, yet this call returns normally and carries the
	// error in its result. The first item was valid, but the text stays empty so that no partial
	// output can be used.
	const FormatResult result = TryFormatList("{0}{", args);
	EXPECT_FALSE(result.Ok());
	EXPECT_TRUE(result.Text.empty());
}

} // namespace
