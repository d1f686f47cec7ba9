/*
 * Pins down the hash used to compare game states: first the plain byte hash against fixed values,
 * then the hash of a whole profile. The profile hash serializes the profile with player id,
 * command serial and shared logic version neutralised, and hashes those bytes. The neutral values
 * are written into the caller's own profile, so the later tests check that the real ones return,
 * both after success and after a serializer throws.
 */
#include "shared_logic/engine/StateControlHash.h"

#include "shared_logic/engine/HashUtils.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
using TavrikLib::SharedLogicBase::HashUtils;
using TavrikLib::SharedLogicBase::StateControlHash;
using TavrikLib::UniversalSerializer::BinaryMessagePackSerializer;

// Copies the characters only, without a terminating zero, which would change the hash.
Bytes Ascii(std::string_view text)
{
	return Bytes(text.begin(), text.end());
}

// The results are fixed numbers, so a change of algorithm shows up here. Each is checked as signed
// and unsigned: -1494218850 and 0xA6F0079E are the same 32 bits.
TEST(HashUtils, ReferenceValues)
{
	EXPECT_EQ(HashUtils::ComputeHash({}), -1494218850);
	EXPECT_EQ(static_cast<uint32_t>(HashUtils::ComputeHash({})), 0xA6F0079Eu);
	EXPECT_EQ(HashUtils::ComputeHash(Ascii("abc")), -34757373);
	EXPECT_EQ(static_cast<uint32_t>(HashUtils::ComputeHash(Ascii("abc"))), 0xFDEDA503u);
	// One flipped bit anywhere changes the hash.
	EXPECT_NE(HashUtils::ComputeHash(Ascii("abd")), HashUtils::ComputeHash(Ascii("abc")));
	// A single zero byte must not hash like no input.
	EXPECT_NE(HashUtils::ComputeHash(Bytes{0x00}), HashUtils::ComputeHash({}));
}

// The neutralised fields are all nonzero, so a missed one would show. The modules are added out of
// alphabetical order, which the map order check relies on.
S::UserProfile SampleProfile()
{
	S::UserProfile profile;
	profile.UserId =
		Bytes{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
	profile.CommandSerialNumber = 41;
	profile.Version = 3;
	profile.SerializationVersion = 1;
	profile.SharedLogicVersion = 0xDEADBEEFu;
	profile.ModulesDict->Set("RandomModule", Bytes{0x91, 0xce, 0x00, 0x01, 0xae, 0x92});
	profile.ModulesDict->Set("CommonModule", Bytes{0x90});
	return profile;
}

// Takes the profile by value because Compute needs one it can modify; scratch is the buffer it is
// given for the serialized bytes.
int32_t Hash(S::UserProfile profile)
{
	std::vector<uint8_t> scratch;
	return StateControlHash::Compute(profile, BinaryMessagePackSerializer(), scratch);
}

TEST(StateControlHash, IsTheHashOfTheProfileWithIdSerialAndVersionNeutralised)
{
	// Builds by hand the profile that Compute should effectively hash, then encodes it separately
	// for comparison.
	S::UserProfile neutral = SampleProfile();
	neutral.UserId = Bytes(16, 0x00);
	neutral.CommandSerialNumber = 0;
	neutral.SharedLogicVersion = 0;
	const Bytes bytes = Wire::Encode(neutral);
	// The zero id is still written as 16 bytes of bin 8.
	EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x97, 0xc0, 0xc4, 0x10}));
	EXPECT_EQ(Hash(SampleProfile()), HashUtils::ComputeHash(bytes));
}

// Changing identity fields must leave the hash alone, while versions, module bytes and module
// order must each alter it.
TEST(StateControlHash, CoversVersionsAndModuleStatesInMapOrder)
{
	const int32_t base = Hash(SampleProfile());

	S::UserProfile otherIdentity = SampleProfile();
	otherIdentity.UserId = Bytes(16, 0x7f);
	otherIdentity.CommandSerialNumber = 1000;
	otherIdentity.SharedLogicVersion = 1;
	EXPECT_EQ(Hash(otherIdentity), base);
	// A missing id hashes like an id of 16 zero bytes.
	otherIdentity.UserId.reset();
	EXPECT_EQ(Hash(otherIdentity), base);

	S::UserProfile otherVersion = SampleProfile();
	otherVersion.Version = 4;
	EXPECT_NE(Hash(otherVersion), base);

	S::UserProfile otherSerialization = SampleProfile();
	otherSerialization.SerializationVersion = 2;
	EXPECT_NE(Hash(otherSerialization), base);

	S::UserProfile otherState = SampleProfile();
	otherState.ModulesDict->Set("CommonModule", Bytes{0x91, 0x00});
	EXPECT_NE(Hash(otherState), base);

	// Starts from an empty profile so the modules can be added in the opposite order. The serial
	// and shared logic version left at their defaults can't cause the difference, as the hash
	// ignores them.
	S::UserProfile reordered;
	reordered.UserId = SampleProfile().UserId;
	reordered.Version = 3;
	reordered.SerializationVersion = 1;
	reordered.ModulesDict->Set("CommonModule", Bytes{0x90});
	reordered.ModulesDict->Set("RandomModule", Bytes{0x91, 0xce, 0x00, 0x01, 0xae, 0x92});
	EXPECT_NE(Hash(reordered), base);
}

TEST(StateControlHash, PutsTheNeutralisedFieldsBackUnchanged)
{
	S::UserProfile profile = SampleProfile();
	// Keeps the buffer's address: equal contents alone would not show that the original id was put
	// back without a new allocation.
	const uint8_t* idBuffer = profile.UserId->data();
	const Bytes before = Wire::Encode(profile);
	std::vector<uint8_t> scratch;
	StateControlHash::Compute(profile, BinaryMessagePackSerializer(), scratch);
	EXPECT_EQ(profile.UserId->data(), idBuffer);
	EXPECT_EQ(profile.CommandSerialNumber, 41);
	EXPECT_EQ(profile.SharedLogicVersion, 0xDEADBEEFu);
	EXPECT_EQ(Wire::Encode(profile), before);
}

/// A serializer that fails, to show the fields are put back on the error path too.
class FailingSerializer final : public TavrikLib::UniversalSerializer::ISerializer
{
public:
	// Throws at the point where the fields are already neutralised, so only cleanup during the
	// exception can restore them.
	void SerializeValue(std::vector<uint8_t>&, const void*, const Wire::WireOps&) const override
	{
		throw std::runtime_error("disk full");
	}
	void DeserializeValue(std::span<const uint8_t>, void*, const Wire::WireOps&) const override {}
};

TEST(StateControlHash, PutsTheFieldsBackWhenSerialisingThrows)
{
	S::UserProfile profile = SampleProfile();
	std::vector<uint8_t> scratch;
	EXPECT_THROW(StateControlHash::Compute(profile, FailingSerializer(), scratch), std::runtime_error);
	// Compared with a fresh sample, since the profile itself was the one being modified.
	EXPECT_EQ(profile.UserId, SampleProfile().UserId);
	EXPECT_EQ(profile.CommandSerialNumber, 41);
	EXPECT_EQ(profile.SharedLogicVersion, 0xDEADBEEFu);
}

} // namespace
