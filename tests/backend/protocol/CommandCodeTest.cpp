/*
 * Pins the numeric ids of command names and the CRC-32 routines tested beside them. Text is hashed
 * as UTF-16 with the low byte first, so hashing its UTF-8 bytes gives a different checksum. The
 * same routine is also checked with an explicit seed and another polynomial.
 */
#include "backend/protocol/CommandCode.h"

#include "backend/protocol/Crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using TavrikLib::ServerShared::CommandCode;
using TavrikLib::ServerShared::Crc32;

// Gives one byte per character for the byte-based checks, whereas ComputeString hashes two for
// each of these.
std::vector<uint8_t> Ascii(std::string_view text)
{
	return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(CommandCode, IdsOfTheWorkedRecordNames)
{
	struct Case
	{
		const char* name;
		int32_t id;
	};
	// Ids are signed, so a checksum with its top bit set is negative: 0xAD957AB0 for "abc" less
	// 2^32 is -1382712656.
	const Case cases[] = {
		{"CommonModule_RememberAppLaunch", 435629635},
		{"CommonModule_RememberRaidFinish", -684195329},
		{"EquipmentModule_EquipItemInSlot", 0x4FA5BA72},
		{"MatchResultsModule_RegisterResult", static_cast<int32_t>(0x8598924Cu)},
		{"abc", -1382712656},
		{"", 0},
	};
	for (const Case& testCase : cases)
	{
		EXPECT_EQ(CommandCode::CodeByName(testCase.name), testCase.id) << testCase.name;
	}
	EXPECT_EQ(static_cast<uint32_t>(CommandCode::CodeByName("abc")), 0xAD957AB0u);
	EXPECT_EQ(static_cast<uint32_t>(CommandCode::CodeByName("MatchResultsModule_RegisterResult")), 0x8598924Cu);
}

TEST(CommandCode, NamesAreHashedAsUtf16LittleEndian)
{
	EXPECT_EQ(Crc32::ComputeString("abc"), Crc32::Compute(std::vector<uint8_t>{0x61, 0x00, 0x62, 0x00, 0x63, 0x00}));
	// U+0416 contributes 16 04, not its UTF-8 bytes d0 96.
	EXPECT_EQ(Crc32::ComputeString("\xd0\x96"), Crc32::Compute(std::vector<uint8_t>{0x16, 0x04}));
	EXPECT_NE(Crc32::ComputeString("\xd0\x96"), Crc32::Compute(std::vector<uint8_t>{0xd0, 0x96}));
	// A character outside the basic plane contributes its two surrogates (U+1F600: d83d de00).
	EXPECT_EQ(Crc32::ComputeString("\xf0\x9f\x98\x80"), Crc32::Compute(std::vector<uint8_t>{0x3d, 0xd8, 0x00, 0xde}));
}

TEST(Crc32, StandardCheckValuesAndSeeds)
{
	// The standard check value of CRC-32 over "123456789".
	EXPECT_EQ(Crc32::Compute(Ascii("123456789")), 0xCBF43926u);
	EXPECT_EQ(Crc32::Compute({}), 0u);
	// Passing the default seed must equal plain Compute, while the line below shows that another
	// seed changes the result.
	EXPECT_EQ(Crc32::ComputeWithSeed(Crc32::DefaultSeed, Ascii("123456789")), 0xCBF43926u);
	EXPECT_NE(Crc32::ComputeWithSeed(0, Ascii("123456789")), 0xCBF43926u);
	EXPECT_EQ(Crc32::ComputeWithPolynomial(Crc32::DefaultPolynomial, Crc32::DefaultSeed, Ascii("123456789")),
	          0xCBF43926u);
	// CRC-32C (Castagnoli, reflected 0x82F63B78) has the check value 0xE3069283.
	EXPECT_EQ(Crc32::ComputeWithPolynomial(0x82F63B78u, Crc32::DefaultSeed, Ascii("123456789")), 0xE3069283u);
}

} // namespace
