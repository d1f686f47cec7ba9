/*
 * Checks that DocumentReader turns JSON text into a DocumentValue tree without losing order or
 * precision, and that it refuses bad input with a reason. A read gives either a value or an error
 * text, so tests confirm Ok before they use the value. The nesting limit is tested from both
 * sides, at MaxDepth and one level above.
 */
#include "platform/core/DocumentReader.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::core
{
namespace
{

TEST(DocumentReader, KeepsMemberOrderAndNumberKinds)
{
	// The number 9007199254740993 is 2^53 + 1, which a double cannot hold, so it shows that
	// integers do not pass through one. The value of "big" is 2^64 - 1, too large for int64, and
	// falls back to Float.
	DocumentReadResult read = DocumentReader::Read(
		R"({"z": 1, "a": -2.5, "m": [true, null, "t"], "big": 18446744073709551615, "i": 9007199254740993})");
	ASSERT_TRUE(read.Ok()) << read.error;
	const DocumentValue& root = *read.value;
	ASSERT_EQ(root.Members().size(), 5u);
	// "z" before "a" is the order in the text; sorted members would swap them.
	EXPECT_EQ(root.Members()[0].key, "z");
	EXPECT_EQ(root.Members()[1].key, "a");
	EXPECT_TRUE(root.Find("z")->IsInteger());
	EXPECT_EQ(root.Find("z")->AsInteger(), 1);
	EXPECT_EQ(root.Find("a")->GetKind(), DocumentValue::Kind::Float);
	EXPECT_EQ(root.Find("a")->AsNumber(), -2.5);
	EXPECT_EQ(root.Find("big")->GetKind(), DocumentValue::Kind::Float) << "beyond int64: a double";
	EXPECT_EQ(root.Find("i")->AsInteger(), 9007199254740993) << "integers stay exact";
	const auto& items = root.Find("m")->Items();
	ASSERT_EQ(items.size(), 3u);
	EXPECT_TRUE(items[0].AsBool());
	EXPECT_TRUE(items[1].IsNull());
	EXPECT_EQ(items[2].AsString(), "t");
	EXPECT_EQ(root.Find("missing"), nullptr);
}

TEST(DocumentReader, RefusesMalformedInputWithAReason)
{
	struct Case
	{
		std::string text;
		std::string fragment;
	};
	// Trailing commas, trailing text and comments are refused, as are bytes that are not UTF-8 and
	// numbers beyond the range of a double. A repeated key is an error rather than a silent
	// overwrite. In the last entry the brackets balance, so only the depth is wrong.
	const Case cases[] = {
		{"", "malformed JSON at byte"},
		{R"({"objects": [)", "malformed JSON at byte"},
		{R"({"a": 1,})", "malformed JSON at byte"},
		{R"({"a": 1} trailing)", "malformed JSON at byte"},
		{"// comment\n{}", "malformed JSON at byte"},
		{"{\"a\": \"\xFF\"}", "malformed JSON at byte"},
		{R"({"a": 1e999})", "malformed JSON"},
		{R"({"name": "A", "name": "B"})", "key 'name' appears twice"},
		{std::string(DocumentReader::MaxDepth + 1, '[') + std::string(DocumentReader::MaxDepth + 1, ']'),
	     "nesting deeper than"},
	};
	for (const Case& entry : cases)
	{
		DocumentReadResult read = DocumentReader::Read(entry.text);
		// Cuts the text, because the deeply nested case would flood the message.
		EXPECT_FALSE(read.Ok()) << entry.text.substr(0, 40);
		EXPECT_NE(read.error.find(entry.fragment), std::string::npos)
			<< entry.text.substr(0, 40) << " -> " << read.error;
	}
}

TEST(DocumentReader, AcceptsNestingUpToTheLimit)
{
	std::string text = std::string(DocumentReader::MaxDepth, '[') + std::string(DocumentReader::MaxDepth, ']');
	EXPECT_TRUE(DocumentReader::Read(text).Ok());
}

} // namespace
} // namespace platform::core
