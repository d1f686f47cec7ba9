/*
 * Pins the numbers a unit's movement state takes on the wire, in both directions. The first test
 * checks the single encoders and decoders, the second feeds Pack values beyond their ranges, and
 * the third sends a packed record through the byte codec and back. Exact integers are compared on
 * the encoding side; decoded values get tolerances about as wide as one quantisation step.
 */
#include "match/world/UnitSyncCodec.h"

#include "match/world/UnitMovementInput.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using platform::math::Vector3;
namespace Codec = Zarnok::UnitSyncCodec;

Vector3 Yaw(float degrees)
{
	return Codec::DirectionOfYaw(degrees);
}

TEST(UnitSyncCodec, QuantisesPositionsYawsAndFactorsAsTheWireExpects)
{
	// An axis is scaled so that 60 units become 32767: 12.5 / 60 x 32767 = 6826.46, sent as 6826,
	// which reads back as 12.4992.
	EXPECT_EQ(Codec::EncodeAxis(12.5f), 6826);
	EXPECT_NEAR(Codec::DecodeAxis(6826), 12.4992f, 0.0001f);
	EXPECT_EQ(Codec::EncodeAxis(-60.0f), -32767);
	EXPECT_EQ(Codec::EncodeAxis(60.0f), 32767);

	struct YawCase
	{
		float Degrees;
		int16_t Encoded;
	};
	// A full turn is 32767 steps and the angle is signed, so 270 and -90 degrees both give -8192.
	// Yaws are rounded: 90 degrees is 8191.75 and becomes 8192.
	for (const YawCase& yawCase : {YawCase{0.0f, 0}, YawCase{90.0f, 8192}, YawCase{270.0f, -8192},
	                               YawCase{-90.0f, -8192}, YawCase{180.0f, 16384}})
	{
		EXPECT_EQ(Codec::EncodeYaw(Yaw(yawCase.Degrees)), yawCase.Encoded) << yawCase.Degrees;
	}
	EXPECT_NEAR(Codec::DecodeYaw(8192), 90.0027f, 0.0001f);
	// A zero vector has no angle; it must still encode, as 0.
	EXPECT_EQ(Codec::EncodeYaw(Vector3::Zero()), 0);

	// Factors are cut, not rounded: 0.5 x 255 = 127.5 becomes 127.
	EXPECT_EQ(Codec::EncodeFactor01(0.5f), 127);
	EXPECT_NEAR(Codec::DecodeFactor01(127), 0.498f, 0.001f);
	EXPECT_EQ(Codec::EncodeFactor01(1.0f), 255);
	// The signed range -1 to 1 is mapped onto 0 to 32767. Its middle, 16383.5, is cut to 16383, so
	// a turning speed of zero comes back as about -0.015 degrees per second rather than exactly 0.
	EXPECT_EQ(Codec::EncodeFactorToShort(0.0f), 16383);
	EXPECT_NEAR(Codec::DecodeFactor(16383) * Codec::MaxLookAngularSpeed, -0.0153f, 0.0001f);
}

// A unit off the map or high above it still streams: the ground axes are clamped, the height never travels.
TEST(UnitSyncCodec, PackClampsOutOfRangeValuesInsteadOfFailing)
{
	Zarnok::UnitMovementInput input;
	input.moveDirection = Vector3(3.0f, 0.0f, 0.0f);
	input.gaz = 1.7f;
	// The direction of length 3 counts as 1, and 800 degrees per second is held at the limit of
	// 500.
	const ZarnokProtocol::PackedUnitSyncData record =
		Codec::Pack(input, Vector3(75.0f, 90.0f, -12.5f), Vector3::Forward(), 2.0f, 800.0f);
	EXPECT_EQ(record.x, 32767);
	EXPECT_EQ(record.z, -6826);
	EXPECT_EQ(record.moveDirectionAngle, 8192);
	EXPECT_EQ(record.moveMagnitude, 255);
	EXPECT_EQ(record.gaz, 255);
	EXPECT_EQ(record.speed, 255);
	EXPECT_EQ(record.lookAngularSpeed, 32767);
	EXPECT_NEAR(Codec::DecodeFactor(record.lookAngularSpeed) * Codec::MaxLookAngularSpeed, 500.0f, 0.001f);
	// A zero look direction sends the unit's facing.
	EXPECT_EQ(record.lookDirectionAngle, 0);
	EXPECT_EQ(Codec::Pack(input, Vector3::Zero(), Vector3::Right(), 0.0f, 0.0f).lookDirectionAngle, 8192);
}

TEST(UnitSyncCodec, ARecordSurvivesItsBytes)
{
	Zarnok::UnitMovementInput input;
	// Half length checks that the magnitude travels apart from the angle.
	input.moveDirection = Yaw(-135.0f) * 0.5f;
	input.lookDirection = Yaw(45.0f);
	input.gaz = 0.5f;
	input.isLookingAround = true;
	const ZarnokProtocol::PackedUnitSyncData record =
		Codec::Pack(input, Vector3(-3.25f, 1.0f, 40.0f), Vector3::Forward(), 0.25f, -120.0f);
	const std::vector<uint8_t> bytes = Wire::Encode(record);
	EXPECT_LE(bytes.size(), 23u);
	ZarnokProtocol::PackedUnitSyncData decoded;
	ASSERT_TRUE(Wire::Decode(bytes, decoded).Ok());
	// The bytes lose nothing; the tolerances below cover only the rounding already done by Pack.
	EXPECT_EQ(decoded, record);
	EXPECT_NEAR(Codec::DecodeYaw(decoded.moveDirectionAngle), -135.0f, 0.02f);
	EXPECT_NEAR(Codec::DecodeAxis(decoded.x), -3.25f, 0.002f);
	EXPECT_NEAR(Codec::DecodeFactor(decoded.lookAngularSpeed) * Codec::MaxLookAngularSpeed, -120.0f, 0.05f);
}

} // namespace
