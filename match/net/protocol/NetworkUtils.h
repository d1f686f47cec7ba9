#pragma once

#include "match/net/protocol/SharedRecords.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace Zarnok::Networking
{

/// Fixed-point ground positions and floats in steps of 10^-precision.
struct NetworkUtils
{
	/// x and z each scaled by EncodeFloat; y is dropped.
	static ZarnokProtocol::EncodedPosition EncodePosition(platform::math::Vector3 position, int32_t precision);
	/// value multiplied by the float 10 `precision` times one after the other (not at all for precision <= 0),
	/// truncated toward zero to 32 bits and wrapped to its low 16 bits (40000 gives -25536). Out of the 32-bit
	/// range: -infinity and values below saturate to INT32_MIN (low 16 bits 0), values above to INT32_MAX (low
	/// bits -1); +infinity and NaN give 0.
	static int16_t EncodeFloat(float value, int32_t precision);
	/// (x, 0, z), each multiplied by the float 0.1 `precision` times (13 at precision 1 gives 1.30000007).
	static platform::math::Vector3 DecodePosition(ZarnokProtocol::EncodedPosition encoded, int32_t precision);
	/// The one-value form of DecodePosition.
	static float DecodeFloat(int16_t value, int32_t precision);
};

} // namespace Zarnok::Networking
