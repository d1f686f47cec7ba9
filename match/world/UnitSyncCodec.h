#pragma once

#include "match/net/protocol/SharedRecords.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace Zarnok
{

struct UnitMovementInput;

/// The quantisation of a unit's movement record. Positions are fractions of a fixed map half-extent (MapScale
/// metres) in 16 bits, yaws fractions of a turn in 16 bits, factors bytes. Only the ground plane (X, Z) travels.
///
/// Worked values: X 12.5 travels as 6826 and arrives as 12.4992; a yaw of 90 degrees as 8192 (back as 90.0027);
/// 270 degrees folds to -90 and travels as -8192; an angular speed of 0 deg/s as 16383.
namespace UnitSyncCodec
{

/// Metres from the map centre to its edge on X and Z.
inline constexpr float MapScale = 60.0f;
/// Degrees per second the turning speed is scaled by.
inline constexpr float MaxLookAngularSpeed = 500.0f;

/// The yaw of direction (degrees from +Z, clockwise seen from above) folded to (-180, 180], times 32767 / 360,
/// rounded to nearest with ties to even. A zero direction gives 0.
int16_t EncodeYaw(platform::math::Vector3 direction);
/// Degrees.
float DecodeYaw(int16_t value);
/// The unit vector on the ground turned yaw degrees from +Z.
platform::math::Vector3 DirectionOfYaw(float yawDegrees);

/// One ground axis (metres) as a fraction of MapScale, clamped to +-MapScale so a unit off the map still streams.
int16_t EncodeAxis(float value);
/// Metres.
float DecodeAxis(int16_t value);

/// A factor in [0, 1] as a byte, truncated; values outside are clamped.
uint8_t EncodeFactor01(float value);
float DecodeFactor01(uint8_t value);
/// A factor in [-1, 1] over [0, 32767], truncated; values outside are clamped.
int16_t EncodeFactorToShort(float value);
/// Back to [-1, 1].
float DecodeFactor(int16_t value);

/// The record of a unit at position with this input, speed fraction and turning speed (deg/s).
ZarnokProtocol::PackedUnitSyncData Pack(const UnitMovementInput& input, platform::math::Vector3 position,
                                        platform::math::Vector3 forward, float speedFraction, float angularSpeed);

} // namespace UnitSyncCodec

} // namespace Zarnok
