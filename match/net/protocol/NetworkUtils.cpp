#include "match/net/protocol/NetworkUtils.h"

#include <cmath>
#include <limits>

namespace Zarnok::Networking
{
namespace
{
int32_t TruncateSaturating(float value)
{
	if (std::isnan(value) || value == std::numeric_limits<float>::infinity())
	{
		return 0;
	}
	// 2^31 is exactly representable; every float below it and at or above -2^31 truncates into range.
	if (value >= 2147483648.0f)
	{
		return std::numeric_limits<int32_t>::max();
	}
	if (value < -2147483648.0f)
	{
		return std::numeric_limits<int32_t>::min();
	}
	return static_cast<int32_t>(value);
}
} // namespace

ZarnokProtocol::EncodedPosition NetworkUtils::EncodePosition(platform::math::Vector3 position, int32_t precision)
{
	return {EncodeFloat(position.x, precision), EncodeFloat(position.z, precision)};
}

int16_t NetworkUtils::EncodeFloat(float value, int32_t precision)
{
	// Once infinite or zero the value no longer changes, so a huge precision ends early.
	for (int32_t step = 0; step < precision && std::isfinite(value) && value != 0.0f; ++step)
	{
		value *= 10.0f;
	}
	return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(TruncateSaturating(value))));
}

platform::math::Vector3 NetworkUtils::DecodePosition(ZarnokProtocol::EncodedPosition encoded, int32_t precision)
{
	return {DecodeFloat(encoded.x, precision), 0.0f, DecodeFloat(encoded.z, precision)};
}

float NetworkUtils::DecodeFloat(int16_t value, int32_t precision)
{
	float result = static_cast<float>(value);
	for (int32_t step = 0; step < precision && result != 0.0f; ++step)
	{
		result *= 0.1f;
	}
	return result;
}

} // namespace Zarnok::Networking
