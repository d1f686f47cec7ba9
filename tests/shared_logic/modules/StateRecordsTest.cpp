#include "shared_logic/engine/CompositeModuleState.h"
#include "shared_logic/engine/UserProfile.h"
#include "shared_logic/modules/BestiaryModule.h"
#include "shared_logic/modules/CommandRecords.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shared_logic/modules/EquipmentRecords.h"
#include "shared_logic/modules/MercsModule.h"
#include "shared_logic/modules/ProgressionModule.h"
#include "shared_logic/modules/SuppliesModule.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
namespace M = TavrikLib::SharedLogic::Modules;

/// The bytes of T read from `bytes` and written again.
template <class T>
Bytes Reencoded(const Bytes& bytes)
{
	T value{};
	const Wire::DecodeResult result = Wire::Decode(bytes, value);
	EXPECT_TRUE(result.Ok()) << result.Message();
	return Wire::Encode(value);
}

/// The outcome of reading T from `bytes`.
template <class T>
Wire::DecodeResult Decoded(const Bytes& bytes)
{
	T value{};
	return Wire::Decode(bytes, value);
}

// A nil element of a list, or a nil value of a map, reads as null and is written back as nil: only a null writes c0,
// where the zero value of a string or record would write a0 or an array.
TEST(StateRecords, NilElementsOfListsAndMapsRoundTripByteForByte)
{
	struct Case
	{
		const char* name;
		Bytes (*reencoded)(const Bytes&);
		Bytes bytes;
	};
	const Case cases[] = {
		// [5, ["Map_A", nil], nil, [nil]]
		{"strings: ProgressionModuleState",
	     &Reencoded<M::ProgressionModuleState>,
	     {0x94, 0x05, 0x92, 0xa5, 'M', 'a', 'p', '_', 'A', 0xc0, 0xc0, 0x91, 0xc0}},
		// [[nil, ["Part", 2]], [nil]]
		{"records and strings: BestiaryModuleState",
	     &Reencoded<M::BestiaryModuleState>,
	     {0x92, 0x92, 0xc0, 0x92, 0xa4, 'P', 'a', 'r', 't', 0x02, 0x91, 0xc0}},
		// [[nil, [Hard, 5]]]
		{"records: CurrencyModuleState", &Reencoded<M::CurrencyModuleState>, {0x91, 0x92, 0xc0, 0x92, 0x01, 0x05}},
		// [[nil]]
		{"records: SuppliesModuleState", &Reencoded<M::SuppliesModuleState>, {0x91, 0x91, 0xc0}},
		// [[[], [], [], []], [[nil], nil, [nil], [nil]], [nil, ["3", "M", [nil]]], [nil], nil, [nil]]
		{"slots, modules, buffs and ids: EquipmentModuleState",
	     &Reencoded<M::EquipmentModuleState>,
	     {0x96, 0x94, 0x90, 0x90, 0x90, 0x90, 0x94, 0x91, 0xc0, 0xc0, 0x91, 0xc0, 0x91, 0xc0,
	      0x92, 0xc0, 0x93, 0xa1, '3',  0xa1, 'M',  0x91, 0xc0, 0x91, 0xc0, 0xc0, 0x91, 0xc0}},
		// [nil, bin[], 0, {"CommonModule": nil, "RandomModule": bin[91 05]}, 0, 0, 0]
		{"byte arrays: UserProfile.ModulesDict",
	     &Reencoded<S::UserProfile>,
	     {0x97, 0xc0, 0xc4, 0x00, 0x00, 0x82, 0xac, 'C',  'o',  'm',  'm',  'o', 'n', 'M',
	      'o',  'd',  'u',  'l',  'e',  0xc0, 0xac, 'R',  'a',  'n',  'd',  'o', 'm', 'M',
	      'o',  'd',  'u',  'l',  'e',  0xc4, 0x02, 0x91, 0x05, 0x00, 0x00, 0x00}},
		// [{"Sub": nil}]
		{"byte arrays: CompositeModuleState.ModulesDict",
	     &Reencoded<M::CompositeModuleState>,
	     {0x91, 0x81, 0xa3, 'S', 'u', 'b', 0xc0}},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(testCase.reencoded(testCase.bytes), testCase.bytes) << testCase.name;
	}
}

// Value records have no null, inside a list neither: nil there fails the read of the whole state or command.
TEST(StateRecords, NilInPlaceOfAValueRecordFailsTheRead)
{
	struct Case
	{
		const char* name;
		Wire::DecodeResult (*decoded)(const Bytes&);
		Bytes bytes;
	};
	const Case cases[] = {
		// [[nil], 0, false]
		{"DailyQuestState", &Decoded<M::DailyQuestsModuleState>, {0x93, 0x91, 0xc0, 0x00, 0xc2}},
		// [0, [nil], false]
		{"MercOfferState", &Decoded<M::MercsModuleState>, {0x93, 0x00, 0x91, 0xc0, 0xc2}},
		// [nil, [nil]]
		{"ItemData", &Decoded<S::ItemsRoutingModule_TryAddItems>, {0x92, 0xc0, 0x91, 0xc0}},
	};
	for (const Case& testCase : cases)
	{
		const Wire::DecodeResult result = testCase.decoded(testCase.bytes);
		EXPECT_EQ(result.Status, Wire::ReadStatus::NilForValueType) << testCase.name;
		EXPECT_NE(result.Message().find("typecode is null, struct not supported"), std::string::npos)
			<< result.Message();
	}
}

} // namespace
