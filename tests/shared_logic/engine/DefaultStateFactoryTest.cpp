/*
 * Pins the wire bytes of a freshly made profile, then shows that a subclass overriding the state
 * version changes the profile's Version while the user id, serial number and empty module map stay
 * as they were.
 */
#include "shared_logic/engine/DefaultStateFactory.h"

#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using TavrikLib::SharedLogicBase::DefaultStateFactory;

/// A factory of a later state format.
class VersionThreeFactory final : public DefaultStateFactory
{
public:
	int32_t StateVersion() const override { return 3; }
};

TEST(DefaultStateFactory, NewProfileCarriesTheGuidBytesAndTheStateVersion)
{
	const platform::runtime::Guid id = *platform::runtime::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
	const S::UserProfile profile = DefaultStateFactory().MakeDefaultState(id);
	// [nil, bin 16 (the GUID in its wire layout), serial 0, {}, Version 0, 0, 0]
	std::vector<uint8_t> expected = {0x97, 0xc0, 0xc4, 0x10};
	expected.insert(expected.end(), id.ToByteArray().begin(), id.ToByteArray().end());
	// Serial 0 comes first, then 0x80 as a map with no pairs, then three zeros.
	expected.insert(expected.end(), {0x00, 0x80, 0x00, 0x00, 0x00});
	EXPECT_EQ(Wire::Encode(profile), expected);
	// The group 00112233 is stored as 33 22 11 00, so byte 0 is 0x33.
	EXPECT_EQ(id.ToByteArray()[0], 0x33) << "the wire layout puts the first group little-endian";

	const S::UserProfile later = VersionThreeFactory().MakeDefaultState(id);
	EXPECT_EQ(later.Version, 3);
	EXPECT_EQ(later.UserId, profile.UserId);
	EXPECT_EQ(later.CommandSerialNumber, 0);
	EXPECT_TRUE(later.ModulesDict.has_value() && later.ModulesDict->IsEmpty());
}

} // namespace
