/*
 * Converts a unit's movement to and from the small integers of its network record. Pack runs on
 * the sender and uses the encoders; the receiver calls the decoders field by field. The functions
 * keep no state, and an encoder and its decoder must use the same scale.
 */
#include "match/world/UnitSyncCodec.h"

#include "match/world/UnitMovementInput.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <limits>

namespace Zarnok::UnitSyncCodec
{

namespace
{

using platform::math::Mathf;
using platform::math::Vector3;

constexpr float ShortScale = 32767.0f;

/// Every component below this counts as zero (eight times the float epsilon).
bool IsZeroDirection(Vector3 direction)
{
	constexpr float limit = 8.0f * std::numeric_limits<float>::epsilon();
	return std::fabs(direction.x) < limit && std::fabs(direction.y) < limit && std::fabs(direction.z) < limit;
}

int16_t RoundToShort(float value)
{
	// Clamping comes before the cast because converting a float outside the int16_t range is
	// undefined. The lowest result is -32767.
	return static_cast<int16_t>(std::nearbyint(Mathf::Clamp(value, -ShortScale, ShortScale)));
}

} // namespace

int16_t EncodeYaw(Vector3 direction)
{
	if (IsZeroDirection(direction))
	{
		return 0;
	}
	float yaw = std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
	// atan2 can return -180 as well as 180 for the same heading; folding gives that heading one
	// code, 16384.
	if (yaw <= -180.0f)
	{
		yaw += 360.0f;
	}
	return RoundToShort(yaw / 360.0f * ShortScale);
}

float DecodeYaw(int16_t value)
{
	return static_cast<float>(value) / ShortScale * 360.0f;
}

Vector3 DirectionOfYaw(float yawDegrees)
{
	const float radians = yawDegrees * Mathf::Deg2Rad;
	return {std::sin(radians), 0.0f, std::cos(radians)};
}

int16_t EncodeAxis(float value)
{
	// A unit at 75 m travels as 32767 and arrives at 60 m.
	return RoundToShort(Mathf::Clamp(value, -MapScale, MapScale) / MapScale * ShortScale);
}

float DecodeAxis(int16_t value)
{
	return static_cast<float>(value) / ShortScale * MapScale;
}

uint8_t EncodeFactor01(float value)
{
	return static_cast<uint8_t>(Mathf::Clamp01(value) * 255.0f);
}

float DecodeFactor01(uint8_t value)
{
	return static_cast<float>(value) / 255.0f;
}

int16_t EncodeFactorToShort(float value)
{
	// Maps -1 to 0 and 1 to 32767. Half the maximum turning speed, 250 deg/s, is 0.5 and becomes
	// 0.75 * 32767 = 24575.
	return static_cast<int16_t>((Mathf::Clamp(value, -1.0f, 1.0f) + 1.0f) * 0.5f * ShortScale);
}

float DecodeFactor(int16_t value)
{
	return static_cast<float>(value) / ShortScale * 2.0f - 1.0f;
}

ZarnokProtocol::PackedUnitSyncData Pack(const UnitMovementInput& input, Vector3 position, Vector3 forward,
                                        float speedFraction, float angularSpeed)
{
	ZarnokProtocol::PackedUnitSyncData record;
	record.moveDirectionAngle = EncodeYaw(input.moveDirection);
	// A zero look direction would encode as yaw 0, which a receiver reads as facing +Z, so the
	// actual forward is sent instead.
	record.lookDirectionAngle = EncodeYaw(IsZeroDirection(input.lookDirection) ? forward : input.lookDirection);
	record.moveMagnitude = EncodeFactor01(Mathf::Min(input.moveDirection.Magnitude(), 1.0f));
	record.x = EncodeAxis(position.x);
	record.z = EncodeAxis(position.z);
	record.speed = EncodeFactor01(speedFraction);
	record.gaz = EncodeFactor01(input.gaz);
	record.isLookingAround = input.isLookingAround;
	record.lookAngularSpeed = EncodeFactorToShort(angularSpeed / MaxLookAngularSpeed);
	return record;
}

} // namespace Zarnok::UnitSyncCodec
