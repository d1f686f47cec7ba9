/*
 * Fixes the byte layout of the engine's records against hand-written MessagePack vectors. Records
 * are arrays whose members are found by position. Nesting goes through byte strings: a container
 * is encoded first, its bytes become the data of a Command, and commands are listed in a
 * CommandBatch, while a profile maps module names to encoded states. The tests go both ways,
 * encoding to the expected bytes and decoding them back, then cover missing, extra, truncated and
 * malformed input. A changed expectation here means that data already written may no longer be
 * readable.
 */
#include "shared_logic/engine/Command.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/CompositeModuleState.h"
#include "shared_logic/engine/ModuleData.h"
#include "shared_logic/engine/UserProfile.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
using TavrikLib::SharedLogic::Modules::CompositeModuleState;
using TavrikLib::SharedLogic::Modules::EmptyState;
using TavrikLib::SharedLogicBase::Command;
using TavrikLib::SharedLogicBase::CommandBatch;
using Wire::ReadStatus;

// 94 opens four elements: nil, 200 as cc c8, nil for the absent DebugInfo, and a byte string of
// length 1 holding 90.
const Bytes ContainerBytes = {0x94, 0xc0, 0xcc, 0xc8, 0xc0, 0xc4, 0x01, 0x90};
// Three elements: the timestamp as a 64-bit unsigned value after cf, serial 7, and a byte string
// of length 8 that holds ContainerBytes unchanged.
const Bytes CommandBytes = {0x93, 0xcf, 0x08, 0xdc, 0x0d, 0x6a, 0xe8, 0x9c, 0x00, 0x00, 0x07,
                            0xc4, 0x08, 0x94, 0xc0, 0xcc, 0xc8, 0xc0, 0xc4, 0x01, 0x90};

Bytes Concat(std::initializer_list<Bytes> parts)
{
	Bytes out;
	for (const Bytes& part : parts)
	{
		out.insert(out.end(), part.begin(), part.end());
	}
	return out;
}

Bytes Ascii(std::string_view text)
{
	return Bytes(text.begin(), text.end());
}

// Seven elements: nil, a 16-byte user id, serial 0, a map of one pair, and three zeros. The key
// header ac is a string of length 12, the length of "CommonModule".
const Bytes ProfileBytes = Concat({{0x97, 0xc0, 0xc4, 0x10},
                                   Bytes(16, 0x00),
                                   {0x00, 0x81, 0xac},
                                   Ascii("CommonModule"),
                                   {0xc4, 0x01, 0x90, 0x00, 0x00, 0x00}});

// Checks that decoding succeeds and uses up the whole input, so a record that stops early is
// noticed. A failure is recorded without ending the test, and the value is returned either way.
template <class T>
T DecodeOk(const Bytes& bytes)
{
	T value{};
	const Wire::DecodeResult result = Wire::Decode(bytes, value);
	EXPECT_TRUE(result.Ok()) << result.Message();
	EXPECT_EQ(result.Consumed, bytes.size());
	return value;
}

S::CommandContainer SampleContainer()
{
	S::CommandContainer container;
	container.CommandId = 200;
	container.CommandData = Bytes{0x90};
	return container;
}

TEST(EngineRecords, CommandContainerAndCommandMatchTheirByteLayouts)
{
	const S::CommandContainer container = SampleContainer();
	EXPECT_EQ(Wire::Encode(container), ContainerBytes);

	Command command;
	command.Timestamp = 638400000000000000;
	command.SerialNumber = 7;
	command.SerializedCommandData = Wire::Encode(container);
	EXPECT_EQ(Wire::Encode(command), CommandBytes);

	const Command readCommand = DecodeOk<Command>(CommandBytes);
	EXPECT_EQ(readCommand.Timestamp, 638400000000000000);
	EXPECT_EQ(readCommand.SerialNumber, 7);
	ASSERT_TRUE(readCommand.SerializedCommandData.has_value());
	// A second decode is needed because the command keeps the container as raw bytes.
	const S::CommandContainer readContainer = DecodeOk<S::CommandContainer>(*readCommand.SerializedCommandData);
	EXPECT_EQ(readContainer.CommandId, 200);
	EXPECT_FALSE(readContainer.DebugInfo.has_value());
	EXPECT_EQ(readContainer.CommandData, Bytes{0x90});
}

TEST(EngineRecords, CommandIdsTakeTheShortestSignedOrUnsignedForm)
{
	struct Case
	{
		int32_t id;
		Bytes encoded;
	};
	// The encoder picks the smallest form that fits: -5 takes one byte, -200 needs the 16-bit
	// signed form d1, and 70000 is above 65535 and so takes the 32-bit unsigned form ce. Large
	// negative ids take the signed form d2.
	const Case cases[] = {
		{-5, {0xfb}},
		{-200, {0xd1, 0xff, 0x38}},
		{70000, {0xce, 0x00, 0x01, 0x11, 0x70}},
		{1336261234, {0xce, 0x4f, 0xa5, 0xba, 0x72}},  // EquipmentModule_EquipItemInSlot
		{-2053598644, {0xd2, 0x85, 0x98, 0x92, 0x4c}}, // MatchResultsModule_RegisterResult, CRC 0x8598924C
	};
	for (const Case& testCase : cases)
	{
		S::CommandContainer container;
		container.CommandId = testCase.id;
		const Bytes expected = Concat({{0x94, 0xc0}, testCase.encoded, {0xc0, 0xc0}});
		EXPECT_EQ(Wire::Encode(container), expected) << testCase.id;
		EXPECT_EQ(DecodeOk<S::CommandContainer>(expected).CommandId, testCase.id);
	}
	// A CRC written as an unsigned 32-bit value by another writer does not fit the int32 member.
	S::CommandContainer container;
	// Read as unsigned, 0x8598924C is 2241368652, above the int32 maximum. It is refused instead
	// of being wrapped to -2053598644.
	EXPECT_EQ(Wire::Decode(Bytes{0x94, 0xc0, 0xce, 0x85, 0x98, 0x92, 0x4c, 0xc0, 0xc0}, container).Status,
	          ReadStatus::IntegerOutOfRange);
}

TEST(EngineRecords, UserProfileMatchesItsByteLayout)
{
	S::UserProfile profile;
	profile.UserId = Bytes(16, 0x00);
	profile.ModulesDict->Set("CommonModule", Bytes{0x90});
	EXPECT_EQ(Wire::Encode(profile), ProfileBytes);

	const S::UserProfile read = DecodeOk<S::UserProfile>(ProfileBytes);
	EXPECT_EQ(read.UserId, Bytes(16, 0x00));
	ASSERT_TRUE(read.ModulesDict.has_value());
	ASSERT_EQ(read.ModulesDict->Count(), 1u);
	EXPECT_EQ(read.ModulesDict->At("CommonModule"), Bytes{0x90});
}

TEST(EngineRecords, SixteenModulesTakeTheMap16HeaderInInsertionOrder)
{
	S::UserProfile profile;
	// Counting down makes insertion order differ from sorted order, so a map that sorts its keys
	// would fail the checks below.
	for (int i = 15; i >= 0; --i)
	{
		profile.ModulesDict->Set("M" + std::to_string(i), Bytes{static_cast<uint8_t>(i)});
	}
	profile.ModulesDict->Set("M15", Bytes{0x42}); // replacing a value keeps its place
	const Bytes bytes = Wire::Encode(profile);
	// 97 c0 c0 00, then the map.
	ASSERT_GE(bytes.size(), 7u);
	// The short map header holds at most 15 pairs; sixteen need de followed by the count in two
	// bytes, 00 10.
	EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 7), (Bytes{0xde, 0x00, 0x10}));
	// The first pair is still "M15", now with the replaced value 42 instead of 0f.
	EXPECT_EQ(Bytes(bytes.begin() + 7, bytes.begin() + 14), (Bytes{0xa3, 'M', '1', '5', 0xc4, 0x01, 0x42}));

	const S::UserProfile read = DecodeOk<S::UserProfile>(bytes);
	ASSERT_EQ(read.ModulesDict->Count(), 16u);
	for (size_t i = 0; i < 16; ++i)
	{
		EXPECT_EQ(read.ModulesDict->EntryAt(i).Key(), "M" + std::to_string(15 - i));
	}
	EXPECT_EQ(Wire::Encode(read), bytes);
}

TEST(EngineRecords, AProfileWithoutAModuleMapReadsAsNullAndCanBeNormalised)
{
	// One array stops after the serial number, the other has nil where the map belongs. Both must
	// read as a missing map, though a newly constructed profile starts with an empty one.
	const Bytes withoutElement3 = {0x93, 0xc0, 0xc4, 0x00, 0x05};
	const Bytes nilAtElement3 = {0x95, 0xc0, 0xc0, 0x05, 0xc0, 0x02};
	for (const Bytes& bytes : {withoutElement3, nilAtElement3})
	{
		S::UserProfile profile = DecodeOk<S::UserProfile>(bytes);
		EXPECT_FALSE(profile.ModulesDict.has_value());
		EXPECT_EQ(profile.CommandSerialNumber, 5);
		EXPECT_TRUE(S::EnsureModulesDict(profile).IsEmpty());
		EXPECT_TRUE(profile.ModulesDict.has_value());
	}
	S::UserProfile filled;
	filled.ModulesDict->Set("A", Bytes{});
	// A map that is present must come back with its entries, not be replaced by an empty one.
	EXPECT_EQ(S::EnsureModulesDict(filled).Count(), 1u);
}

TEST(EngineRecords, CommandBatchListsAndMissingElements)
{
	CommandBatch batch;
	// A new batch holds an empty list, written as 90, not an absent one, which would be c0.
	EXPECT_EQ(Wire::Encode(batch), (Bytes{0x95, 0x90, 0x00, 0x00, 0x00, 0xc2}));

	const CommandBatch nilList = DecodeOk<CommandBatch>(Bytes{0x95, 0xc0, 0x01, 0x02, 0x03, 0xc3});
	EXPECT_FALSE(nilList.commandsList.has_value());
	EXPECT_EQ(nilList.controlHash, 1);
	EXPECT_EQ(nilList.SharedLogicCrc, 2u);
	EXPECT_EQ(nilList.DefinitionsVersion, 3u);
	EXPECT_TRUE(nilList.IsEditor);

	// The array ends after the hash, where ff is -1, and the elements left out take their
	// defaults.
	const CommandBatch shortArray = DecodeOk<CommandBatch>(Bytes{0x92, 0x90, 0xff});
	ASSERT_TRUE(shortArray.commandsList.has_value());
	EXPECT_TRUE(shortArray.commandsList->empty());
	EXPECT_EQ(shortArray.controlHash, -1);
	EXPECT_FALSE(shortArray.IsEditor);

	// With no elements the list becomes null, even though a new batch starts with an empty list: a
	// missing element overrides the constructor's value.
	EXPECT_FALSE(DecodeOk<CommandBatch>(Bytes{0x90}).commandsList.has_value());

	// A null command inside the list stays null and is written back as nil.
	const Bytes withNullCommand = {0x95, 0x91, 0xc0, 0x00, 0x00, 0x00, 0xc2};
	const CommandBatch nullCommand = DecodeOk<CommandBatch>(withNullCommand);
	ASSERT_EQ(nullCommand.commandsList->size(), 1u);
	EXPECT_FALSE((*nullCommand.commandsList)[0].has_value());
	EXPECT_EQ(Wire::Encode(nullCommand), withNullCommand);
}

TEST(EngineRecords, BatchRoundTripWithStampsAboveTheInt32Range)
{
	CommandBatch batch;
	// Twenty commands exceed the 15 items of the short array header, so the list begins with dc 00
	// 14, where 14 is hexadecimal for 20.
	for (int32_t serial = 1; serial <= 20; ++serial)
	{
		Command command;
		command.Timestamp = 638400000000000000 + serial;
		command.SerialNumber = serial;
		command.SerializedCommandData = Wire::Encode(SampleContainer());
		batch.commandsList->push_back(command);
	}
	batch.controlHash = -1494218850;
	// This value is above the int32 maximum and has to come back as the same unsigned number,
	// while the control hash is signed and stays negative.
	batch.SharedLogicCrc = 0xFDEDA503u;
	batch.DefinitionsVersion = 42;
	batch.IsEditor = true;
	const Bytes bytes = Wire::Encode(batch);
	EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x95, 0xdc, 0x00, 0x14}));

	const CommandBatch read = DecodeOk<CommandBatch>(bytes);
	ASSERT_EQ(read.commandsList->size(), 20u);
	EXPECT_EQ(read.commandsList->back()->Timestamp, 638400000000000020);
	EXPECT_EQ(read.SharedLogicCrc, 0xFDEDA503u);
	EXPECT_EQ(read.controlHash, -1494218850);
	EXPECT_EQ(Wire::Encode(read), bytes);
}

TEST(EngineRecords, NewerWritersExtraElementsAreSkipped)
{
	// The appended element is itself an array, holding "x" and an empty map, so skipping it must
	// walk nested values and not just one byte.
	const Bytes fourElements = Concat({Bytes(CommandBytes.begin(), CommandBytes.end()), {0x92, 0xa1, 0x78, 0x80}});
	Bytes withExtra = fourElements;
	// The header has to announce four elements; with 93 the added bytes would be left over after
	// the record.
	withExtra[0] = 0x94;
	const Command read = DecodeOk<Command>(withExtra);
	EXPECT_EQ(read.SerialNumber, 7);

	EXPECT_EQ(Wire::Encode(EmptyState{}), Bytes{0x90});
	// The record has no members, so the three elements are skipped, and DecodeOk confirms that
	// they were consumed.
	DecodeOk<EmptyState>(Bytes{0x93, 0x01, 0xa1, 0x61, 0x90});
}

TEST(EngineRecords, SmallModuleRecords)
{
	S::ModuleData data;
	data.ModuleName = "RandomModule";
	data.Data = Bytes{0x91, 0x05};
	const Bytes bytes = Wire::Encode(data);
	EXPECT_EQ(bytes, Concat({{0x92, 0xac}, Ascii("RandomModule"), {0xc4, 0x02, 0x91, 0x05}}));
	EXPECT_EQ(DecodeOk<S::ModuleData>(bytes).Data, data.Data);

	CompositeModuleState composite;
	EXPECT_EQ(Wire::Encode(composite), (Bytes{0x91, 0x80}));
	composite.ModulesDict->Set("Sub", Bytes{0x90});
	EXPECT_EQ(Wire::Encode(composite), (Bytes{0x91, 0x81, 0xa3, 'S', 'u', 'b', 0xc4, 0x01, 0x90}));
	// As with the batch, an absent element reads as null, not as the empty map of a new object.
	EXPECT_FALSE(DecodeOk<CompositeModuleState>(Bytes{0x90}).ModulesDict.has_value());
}

TEST(EngineRecords, EveryTruncationOfTheGoldenVectorsIsRejected)
{
	const auto rejectsPrefixes = [](const Bytes& bytes, auto record)
	{
		// Lengths run from 0, the empty input, to one byte short of the full vector, which would
		// be valid.
		for (size_t length = 0; length < bytes.size(); ++length)
		{
			const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
			EXPECT_FALSE(Wire::Decode(prefix, record).Ok()) << "prefix of " << length << " bytes";
		}
	};
	rejectsPrefixes(ContainerBytes, S::CommandContainer{});
	rejectsPrefixes(CommandBytes, Command{});
	rejectsPrefixes(ProfileBytes, S::UserProfile{});
	rejectsPrefixes(Bytes{0x95, 0x90, 0x00, 0x00, 0x00, 0xc2}, CommandBatch{});
}

TEST(EngineRecords, MalformedProfilesAreRejected)
{
	struct Case
	{
		const char* name;
		Bytes bytes;
		ReadStatus status;
	};
	// In the last two cases the declared sizes go far beyond the bytes that follow, and the
	// expected status is LengthTooLarge, not a plain end of input.
	const Case cases[] = {
		{"map instead of the record", {0x81, 0xa1, 0x61, 0x00}, ReadStatus::UnexpectedType},
		{"UserId as a string", {0x92, 0xc0, 0xa1, 0x61}, ReadStatus::UnexpectedType},
		{"repeated module name",
	     {0x94, 0xc0, 0xc0, 0x00, 0x82, 0xa1, 0x41, 0xc4, 0x00, 0xa1, 0x41, 0xc4, 0x00},
	     ReadStatus::DuplicateKey},
		{"module state as an array", {0x94, 0xc0, 0xc0, 0x00, 0x81, 0xa1, 0x41, 0x90}, ReadStatus::UnexpectedType},
		{"negative SharedLogicVersion",
	     {0x97, 0xc0, 0xc0, 0x00, 0x80, 0x00, 0x00, 0xff},
	     ReadStatus::IntegerOutOfRange},
		{"module map declaring 65535 pairs",
	     {0x94, 0xc0, 0xc0, 0x00, 0xde, 0xff, 0xff, 0xa1},
	     ReadStatus::LengthTooLarge},
		{"UserId declaring 4 GiB", {0x92, 0xc0, 0xc6, 0xff, 0xff, 0xff, 0xff, 0x00}, ReadStatus::LengthTooLarge},
	};
	for (const Case& testCase : cases)
	{
		S::UserProfile profile;
		// A failed decode must leave its target alone. In several cases serial 0 is read before
		// the bad element, so writing members directly into the profile would turn this 9 into 0.
		profile.CommandSerialNumber = 9;
		EXPECT_EQ(Wire::Decode(testCase.bytes, profile).Status, testCase.status) << testCase.name;
		EXPECT_EQ(profile.CommandSerialNumber, 9) << testCase.name;
	}
}

} // namespace
