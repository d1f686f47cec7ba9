/*
 * Checks the MessagePack form of the equipment records: an element is a pair of integer key and
 * record, a null element is a single nil, and an element with an unknown key keeps its raw bytes.
 * The tests share one example rifle, as an object and as the bytes it must encode to, and compare
 * the two in both directions. Later tests put elements into the module state, then check that
 * copying, assignment and comparison agree with the encoded bytes. Comparing encodings lets one
 * check cover the known, unknown and null kinds alike.
 */
#include "shared_logic/modules/EquipmentRecords.h"

#include "shared_logic/engine/Serializer.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using Bytes = std::vector<uint8_t>;
using Zarnok::WeaponModuleType;

/// The rifle of the state-record example: id "5", slots Muzzle and Scope, module "7" in the second, no buffs.
M::EquipmentStateUnion ExampleRifle()
{
	auto rifle = std::make_unique<M::RangeWeaponState>();
	rifle->AllocatedId = "5";
	rifle->DefId = "Rifle";
	rifle->SlotTypes = std::vector<WeaponModuleType>{WeaponModuleType::Muzzle, WeaponModuleType::Scope};
	rifle->EquippedModules = std::vector<std::optional<std::string>>{std::nullopt, "7"};
	return M::EquipmentStateUnion(std::move(rifle));
}

// Reads as [0, ["5", "Rifle", nil, [0, 3], [nil, "7"], nil]]: union key 0, then a record of six
// elements. Muzzle is written as 0 and Scope as 3, and the empty first slot stays as a nil so that
// "7" keeps its position. The nil at index 11 is key 2 of the record, and the last one is the
// absent buffs.
const Bytes ExampleRifleBytes = {0x92, 0x00, 0x96, 0xa1, '5',  0xa5, 'R',  'i',  'f', 'l',
                                 'e',  0xc0, 0x92, 0x00, 0x03, 0x92, 0xc0, 0xa1, '7', 0xc0};

// Throws on malformed bytes, so tests that expect a failed read call Wire::Decode and look at its
// result instead.
M::EquipmentStateUnion DecodeUnion(const Bytes& bytes)
{
	return Wire::DecodeOrThrow<M::EquipmentStateUnion>(bytes);
}

TEST(EquipmentRecords, NewProfileStateIsSixElements)
{
	ModulesTest::Session session;
	// Four empty lists, then four lists holding one nil each, two empty lists and two nils. An
	// empty list (0x90) and a nil (0xc0) are different values here, so a default that swaps one
	// for the other changes the saved bytes.
	const Bytes expected = {0x96, 0x94, 0x90, 0x90, 0x90, 0x90, 0x94, 0x91, 0xc0, 0x91,
	                        0xc0, 0x91, 0xc0, 0x91, 0xc0, 0x90, 0x90, 0xc0, 0xc0};
	EXPECT_EQ(ModulesTest::StateBytes<M::EquipmentModule>(session), expected);
}

TEST(EquipmentRecords, UnionBytesOfEachKnownClass)
{
	EXPECT_EQ(Wire::Encode(ExampleRifle()), ExampleRifleBytes);

	auto knife = std::make_unique<M::MeleeWeaponState>();
	knife->AllocatedId = "2";
	knife->DefId = "K";
	// Key 1 selects the melee class, whose record has two elements, id and definition, against the
	// rifle's six.
	EXPECT_EQ(Wire::Encode(M::EquipmentStateUnion(std::move(knife))), (Bytes{0x92, 0x01, 0x92, 0xa1, '2', 0xa1, 'K'}));
	EXPECT_EQ(Wire::Encode(M::EquipmentStateUnion()), Bytes{0xc0});

	const M::EquipmentStateUnion rifle = DecodeUnion(ExampleRifleBytes);
	const auto* read = rifle.As<M::RangeWeaponState>();
	// ASSERT rather than EXPECT, because the lines below dereference the pointer.
	ASSERT_NE(read, nullptr);
	EXPECT_EQ(read->AllocatedId, "5");
	EXPECT_EQ(read->SlotTypes, (std::vector<WeaponModuleType>{WeaponModuleType::Muzzle, WeaponModuleType::Scope}));
	EXPECT_EQ(read->EquippedModules, (std::vector<std::optional<std::string>>{std::nullopt, "7"}));
	EXPECT_FALSE(read->PassiveBuffs.has_value());
	// Key 3 is a backpack; its record also shows that a nil definition id is accepted.
	EXPECT_EQ(DecodeUnion({0x92, 0x03, 0x92, 0xa1, 'b', 0xc0}).Get()->Slot(), M::SlotType::Backpack);
	EXPECT_EQ(DecodeUnion({0xc0}).Get(), nullptr);
}

TEST(EquipmentRecords, RangeWeaponKeyTwoIsIgnoredWhenRead)
{
	Bytes withValue = ExampleRifleBytes;
	withValue[11] = 0xa3; // key 2: "abc" instead of nil
	// Index 11 now announces three characters, so they must follow directly at index 12. The rest
	// of the record moves by three bytes, and the read still has to find the slots after it.
	// Encoding gives the original bytes again, with nil at key 2.
	withValue.insert(withValue.begin() + 12, {'a', 'b', 'c'});
	EXPECT_EQ(Wire::Encode(DecodeUnion(withValue)), ExampleRifleBytes);
}

TEST(EquipmentRecords, UnknownUnionKeyIsKeptByteForByte)
{
	// Key 4 with a record, and key 9 with an integer in a non-shortest form: neither may change on the way back.
	const Bytes fifthKind = {0x92, 0x04, 0x92, 0xa1, '8', 0xa3, 'D', 'r', 'n'};
	// 0xcd introduces a two-byte integer, so 9 and 5 take three bytes each where one would do.
	// Decoding and encoding the numbers afresh would give 0x92 0x09 0x05; the comparison holds
	// only if the original bytes are stored.
	const Bytes oddForm = {0x92, 0xcd, 0x00, 0x09, 0xcd, 0x00, 0x05};
	for (const Bytes& element : {fifthKind, oddForm})
	{
		const M::EquipmentStateUnion read = DecodeUnion(element);
		EXPECT_TRUE(read.IsUnknown());
		EXPECT_EQ(read.Get(), nullptr);
		EXPECT_EQ(Wire::Encode(read), element);
	}

	M::EquipmentModuleState state;
	// Four lists, as in the state of a new profile. The first mixes an unknown element with a
	// known one, so the reader must find exactly where the unknown one ends to read the rifle
	// after it.
	state.equipment = std::vector<std::vector<M::EquipmentStateUnion>>(4);
	(*state.equipment)[0].push_back(DecodeUnion(fifthKind));
	(*state.equipment)[0].push_back(ExampleRifle());
	// Encoding the copy instead of the original also proves that copying the state carries the
	// unknown bytes along.
	const M::EquipmentModuleState copy = state;
	const Bytes encoded = Wire::Encode(copy);
	EXPECT_EQ(Wire::Encode(Wire::DecodeOrThrow<M::EquipmentModuleState>(encoded)), encoded);

	// The readable JSON form keeps it too.
	const auto& json = TavrikLib::UniversalSerializer::TextJsonSerializer();
	const auto fromJson = json.Deserialize<M::EquipmentModuleState>(json.Serialize(state));
	EXPECT_EQ(Wire::Encode(fromJson), encoded);
}

TEST(EquipmentRecords, MalformedUnionFailsTheRead)
{
	const std::vector<Bytes> cases = {
		{0x91, 0x00},                   // one element
		{0x93, 0x00, 0x90, 0xc0},       // three elements
		{0x82, 0x00, 0x90, 0x01, 0x90}, // a map
		{0x92, 0xa1, 'x', 0x90},        // key is not an integer
		{0x92, 0x00, 0x92, 0x05},       // record element is not a string
		{0x92, 0x00},                   // truncated
	};
	for (const Bytes& bytes : cases)
	{
		M::EquipmentStateUnion out;
		// The result must report the failure without throwing; DecodeOrThrow would end the loop at
		// the first case.
		EXPECT_FALSE(Wire::Decode(bytes, out).Ok()) << bytes.size();
	}
}

TEST(EquipmentRecords, CopiesAreDeep)
{
	M::EquipmentModuleState state;
	state.lostEquipment = std::vector<M::EquipmentStateUnion>{ExampleRifle()};
	// The elements own their records through pointers, so a shallow copy would share the rifle.
	// Clearing the module in the copy must leave "7" in the original.
	M::EquipmentModuleState copy = state;
	(*copy.lostEquipment)[0].As<M::RangeWeaponState>()->EquippedModules->at(1).reset();
	EXPECT_EQ((*state.lostEquipment)[0].As<M::RangeWeaponState>()->EquippedModules->at(1), "7");
}

TEST(EquipmentRecords, AssignmentCopiesIntoEveryKindOfElement)
{
	auto carbine = std::make_unique<M::RangeWeaponState>();
	carbine->AllocatedId = "9";
	carbine->DefId = "Carbine";
	carbine->PassiveBuffs = std::vector<std::optional<std::string>>{"Steady"};
	const M::EquipmentStateUnion rifle(std::move(carbine));
	auto knife = std::make_unique<M::MeleeWeaponState>();
	knife->AllocatedId = "2";
	knife->DefId = "K";
	const M::EquipmentStateUnion melee(std::move(knife));
	// Key 7 belongs to no known class, so this element consists of its three bytes alone.
	const M::EquipmentStateUnion unknown = M::EquipmentStateUnion::FromUnknown(Bytes{0x92, 0x07, 0xc0});
	const M::EquipmentStateUnion null;

	// Into an element of the same class, of another class, null and unknown, and from each of these.
	M::EquipmentStateUnion target = ExampleRifle();
	// The order is what matters: the target starts as a rifle, so the first step assigns within
	// one class, the next two switch class and back, and the rest go into and out of the unknown
	// and null kinds. Leftovers of the previous kind would show up in the encoding or in the
	// checks below.
	for (const M::EquipmentStateUnion* source : {&rifle, &melee, &rifle, &unknown, &rifle, &null, &melee})
	{
		target = *source;
		EXPECT_EQ(Wire::Encode(target), Wire::Encode(*source));
		EXPECT_EQ(target.IsUnknown(), source->IsUnknown());
		// Get is null for an unknown element as well as for a null one, so this check needs the
		// IsUnknown comparison beside it to tell them apart.
		EXPECT_EQ(target.Get() == nullptr, source->Get() == nullptr);
	}
	// The loop leaves a knife in the target, so the rifle has to be assigned again before its
	// buffs can be changed.
	target = rifle;
	target.As<M::RangeWeaponState>()->PassiveBuffs->front() = "Changed";
	EXPECT_EQ(rifle.As<M::RangeWeaponState>()->PassiveBuffs->front(), "Steady") << "the copy is deep";
}

// Compares each ordered pair of eight distinct elements, 64 in all, and expects equality only for
// the eight on the diagonal. Neighbouring entries differ in one respect, such as a single module,
// the class or the id, so a comparison that skips one of these fails.
TEST(EquipmentRecords, UnionsAreTheSameExactlyWhenTheirFormsAre)
{
	const auto item = [](auto state, const char* id)
	{
		state->AllocatedId = id;
		state->DefId = "K";
		return M::EquipmentStateUnion(std::move(state));
	};
	M::EquipmentStateUnion otherRifle = ExampleRifle();
	otherRifle.As<M::RangeWeaponState>()->EquippedModules->at(0) = "8";
	const std::vector<M::EquipmentStateUnion> elements = {
		ExampleRifle(),
		otherRifle,
		item(std::make_unique<M::MeleeWeaponState>(), "2"),
		item(std::make_unique<M::BodyArmorState>(), "2"), // the members of the knife in another class
		item(std::make_unique<M::BodyArmorState>(), "3"),
		M::EquipmentStateUnion::FromUnknown(Bytes{0x92, 0x07, 0xc0}),
		M::EquipmentStateUnion::FromUnknown(Bytes{0x92, 0x07, 0x90}),
		M::EquipmentStateUnion(),
	};
	for (std::size_t first = 0; first < elements.size(); ++first)
	{
		for (std::size_t second = 0; second < elements.size(); ++second)
		{
			// A copy keeps the diagonal honest: the two sides are separate objects, so comparing
			// addresses would not pass.
			const M::EquipmentStateUnion copy = elements[second];
			EXPECT_EQ(Wire::SameValue(elements[first], copy), first == second) << first << " against " << second;
			// Ties SameValue to the encoding: if two elements differed in memory but gave the same
			// bytes, the two checks would disagree.
			EXPECT_EQ(first == second, Wire::Encode(elements[first]) == Wire::Encode(copy));
		}
	}
}

} // namespace
