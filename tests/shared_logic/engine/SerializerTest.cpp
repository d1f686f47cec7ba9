/*
 * Checks the switch between binary and JSON text serialization, and the converters that decide how
 * nested payloads look in each mode. The switch is process-wide, so the fixture restores binary
 * mode after each test. Command data and module states are byte vectors holding records that are
 * already serialized. Text mode embeds them as nested JSON objects, while outside it the JSON
 * writers emit them as base64 strings, a form the readers refuse.
 */
#include "shared_logic/engine/Serializer.h"

#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/UserProfile.h"
#include "shared_logic/engine/UserProfileModulesConverter.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Sample
{

// Sample command record whose keys start at 1, leaving slot 0 unused. In binary, {5, null} is
// therefore an array of three slots, 93 c0 05 c0, while the text form names just the two fields.
struct SetRating
{
	int32_t rating = 0;
	std::optional<std::string> note;
};
ZARNOK_WIRE_RECORD(SetRating, ZARNOK_WIRE_KEY(1, rating), ZARNOK_WIRE_KEY(2, note));

} // namespace Sample

namespace
{

using Bytes = std::vector<uint8_t>;
using TavrikLib::UniversalSerializer::Serializer;

// Copies the bytes unchanged into a string so that JSON output can be compared as text.
std::string Text(const Bytes& bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

// Reverse of Text: copies the characters as bytes, without checking the encoding.
Bytes Utf8(std::string_view text)
{
	return Bytes(text.begin(), text.end());
}

/// Every test leaves the process-wide switch in binary mode, as the client runs.
class SerializerSwitch : public ::testing::Test
{
protected:
	void TearDown() override { Serializer::SetBinaryMode(); }
};

TEST_F(SerializerSwitch, BinaryModeIsTheDefaultAndGivesTheWireBytes)
{
	EXPECT_FALSE(Serializer::IsTextMode());
	S::CommandContainer container;
	container.CommandId = 200;
	container.CommandData = Bytes{0x90};
	EXPECT_EQ(Serializer::Serialize(container), (Bytes{0x94, 0xc0, 0xcc, 0xc8, 0xc0, 0xc4, 0x01, 0x90}));
	const S::CommandContainer back = Serializer::Deserialize<S::CommandContainer>(Serializer::Serialize(container));
	EXPECT_EQ(back.CommandData, container.CommandData);
	// The first byte announces four elements but only one follows, so decoding must fail rather
	// than fill in defaults.
	EXPECT_THROW(Serializer::Deserialize<S::CommandContainer>(Bytes{0x94, 0xc0}), Wire::DecodeError);
}

TEST_F(SerializerSwitch, AnEngineKeepsTheImplementationItCopied)
{
	// Taken while binary mode is on. It goes on writing binary after the switch, whereas the
	// static calls follow the current mode.
	const auto engineCopy = Serializer::Implementation();
	Serializer::SetTextMode();
	EXPECT_TRUE(Serializer::IsTextMode());
	const Sample::SetRating record{5, std::nullopt};
	EXPECT_EQ(engineCopy->Serialize(record), (Bytes{0x93, 0xc0, 0x05, 0xc0}));
	EXPECT_EQ(Text(Serializer::Serialize(record)), "{\n  \"rating\": 5,\n  \"note\": null\n}");
	Serializer::SetBinaryMode();
	EXPECT_FALSE(Serializer::IsTextMode());
}

TEST_F(SerializerSwitch, TextModeNestsTheCommandRecordInsideTheEnvelope)
{
	Serializer::SetTextMode();
	S::CommandContainer container;
	container.CommandId = -684195329;
	// Must be serialized in text mode as well, because the envelope embeds these bytes as JSON.
	container.CommandData = Serializer::Serialize(Sample::SetRating{200, "ok"});
	const std::string text = Text(Serializer::Serialize(container));
	EXPECT_EQ(text, "{\n"
	                "  \"CommandId\": -684195329,\n"
	                "  \"DebugInfo\": null,\n"
	                "  \"CommandData\": {\n"
	                "    \"rating\": 200,\n"
	                "    \"note\": \"ok\"\n"
	                "  }\n"
	                "}");
	const S::CommandContainer back = Serializer::Deserialize<S::CommandContainer>(Utf8(text));
	EXPECT_EQ(back.CommandId, -684195329);
	// Reading the envelope stores the nested object again in compact form, so the indentation is
	// gone and the bytes differ from those first written.
	EXPECT_EQ(Text(*back.CommandData), R"({"rating":200,"note":"ok"})");
	const Sample::SetRating record = Serializer::Deserialize<Sample::SetRating>(*back.CommandData);
	EXPECT_EQ(record.rating, 200);
	EXPECT_EQ(record.note, "ok");
}

TEST_F(SerializerSwitch, CommandDataWrittenAsAStringCannotBeReadInEitherMode)
{
	// Outside text mode the converter does not write: the bytes take the JSON library's default form.
	S::CommandContainer container;
	container.CommandData = Bytes{0x90};
	Wire::JsonDocument document;
	Wire::JsonFormatter<S::CommandContainer>::Write(document.Root(), container);
	const std::string defaultForm = document.DumpCompact();
	EXPECT_EQ(defaultForm, R"({"CommandId":0,"DebugInfo":null,"CommandData":"kA=="})");

	for (const bool textMode : {false, true})
	{
		// The string form is refused in both modes, even though the writer produces it outside
		// text mode, so that output cannot be read back.
		textMode ? Serializer::SetTextMode() : Serializer::SetBinaryMode();
		const Wire::JsonDocument parsed = Wire::JsonDocument::Parse(defaultForm);
		S::CommandContainer read;
		try
		{
			Wire::JsonFormatter<S::CommandContainer>::Read(parsed.View(), read);
			// Without this, a read that wrongly succeeds would skip the catch block and the test
			// would pass.
			ADD_FAILURE() << "string command data was read";
		}
		catch (const Wire::JsonError& error)
		{
			EXPECT_STREQ(error.what(), "Unexpected token!");
		}
	}
	Serializer::SetTextMode();
	// An explicit null for the command data is an error, not an absent value, and so is a document
	// that ends early.
	EXPECT_THROW(Serializer::Deserialize<S::CommandContainer>(Utf8(R"({"CommandData": null})")), Wire::JsonError);
	EXPECT_THROW(Serializer::Deserialize<S::CommandContainer>(Utf8("{")), Wire::JsonError);
}

TEST_F(SerializerSwitch, TextModeProfileKeepsModuleOrderAndReadsEmptyMaps)
{
	Serializer::SetTextMode();
	S::UserProfile profile;
	profile.UserId = Bytes(16, 0x01);
	// Added in reverse alphabetical order, so a map that sorted its keys would fail the checks
	// below.
	profile.ModulesDict->Set("Z", Utf8(R"({"a":1})"));
	profile.ModulesDict->Set("A", Utf8(R"({})"));
	const S::UserProfile back = Serializer::Deserialize<S::UserProfile>(Serializer::Serialize(profile));
	ASSERT_TRUE(back.ModulesDict.has_value());
	ASSERT_EQ(back.ModulesDict->Count(), 2u);
	EXPECT_EQ(back.ModulesDict->EntryAt(0).Key(), "Z");
	EXPECT_EQ(back.ModulesDict->EntryAt(0).Value(), profile.ModulesDict->At("Z"));
	EXPECT_EQ(back.UserId, profile.UserId);
}

std::optional<S::ModulesMap> ReadModules(std::string_view json)
{
	const Wire::JsonDocument document = Wire::JsonDocument::Parse(json);
	// Starts with a map present, so a null document has to clear it actively for the caller to see
	// no value.
	std::optional<S::ModulesMap> modules = S::ModulesMap{};
	S::UserProfileModulesConverter::ReadJson(document.View(), modules);
	return modules;
}

TEST_F(SerializerSwitch, ModulesConverterReadsArraysNullAndObjects)
{
	// An empty array counts as an empty map, while null means no map at all. An array with
	// elements is rejected below.
	EXPECT_TRUE(ReadModules("[]").value().IsEmpty());
	EXPECT_FALSE(ReadModules("null").has_value());
	const std::optional<S::ModulesMap> modules = ReadModules(R"({"B": {"x": [1, 2]}, "A": {}})");
	ASSERT_TRUE(modules.has_value());
	ASSERT_EQ(modules->Count(), 2u);
	EXPECT_EQ(modules->EntryAt(0).Key(), "B");
	EXPECT_EQ(Text(modules->EntryAt(0).Value().value()), R"({"x":[1,2]})");
	EXPECT_EQ(Text(modules->EntryAt(1).Value().value()), "{}");

	struct Case
	{
		const char* json;
		const char* message;
	};
	const Case errors[] = {
		{"[1]", "Non-empty JSON array does not make a valid Dictionary!"},
		{R"({"A": 1})", "Unexpected token!"},
		{R"({"A": "kA=="})", "Unexpected token!"},
		{"5", "Unexpected token!"},
	};
	for (const Case& testCase : errors)
	{
		try
		{
			ReadModules(testCase.json);
			ADD_FAILURE() << testCase.json;
		}
		catch (const Wire::JsonError& error)
		{
			EXPECT_STREQ(error.what(), testCase.message) << testCase.json;
		}
	}
	// A repeated module name is an error; neither of the two states silently wins.
	EXPECT_THROW(ReadModules(R"({"A": {}, "A": {}})"), Wire::JsonError);
}

TEST_F(SerializerSwitch, ModulesConverterWritesNestedStatesInTextModeOnly)
{
	S::ModulesMap modules;
	modules.Set("Second", Utf8(R"({"k":true})"));
	modules.Set("First", Utf8("{}"));
	// Captures the modules by reference and writes in the mode current at the time of the call, so
	// the same lambda serves both halves of the test.
	const auto written = [&]
	{
		Wire::JsonDocument document;
		S::UserProfileModulesConverter::WriteJson(document.Root(), modules);
		return document.DumpCompact();
	};
	// Both modes keep insertion order, "Second" before "First"; only the form of the values
	// differs.
	EXPECT_EQ(written(), R"({"Second":"eyJrIjp0cnVlfQ==","First":"e30="})");
	Serializer::SetTextMode();
	const std::string text = written();
	EXPECT_EQ(text, R"({"Second":{"k":true},"First":{}})");
	const std::optional<S::ModulesMap> back = ReadModules(text);
	ASSERT_TRUE(back.has_value());
	EXPECT_EQ(back->EntryAt(0).Key(), "Second");
	EXPECT_EQ(back->EntryAt(0).Value(), modules.At("Second"));
	EXPECT_EQ(back->EntryAt(1).Key(), "First");
}

} // namespace
