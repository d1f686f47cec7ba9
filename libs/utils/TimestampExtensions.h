#pragma once

#include <cstdint>

namespace Kuv::Utils::Extensions
{

/// Distances between 32-bit timestamps that may have wrapped past the largest int.
struct TimestampExtensions
{
	/// With last >= 1 and next < 0 (next wrapped): (2147483647 - last) + (next + 2147483648); otherwise
	/// |next - last|. All arithmetic wraps as 32-bit two's complement, so |INT_MIN| stays INT_MIN.
	static constexpr int32_t TimeStampsAbsIncrement(int32_t last, int32_t next)
	{
		if (last >= 1 && next < 0)
		{
			const int64_t sum = (int64_t{2147483647} - last) + (int64_t{next} + 2147483648LL);
			return Wrap(static_cast<uint64_t>(sum));
		}
		const uint32_t difference = static_cast<uint32_t>(next) - static_cast<uint32_t>(last);
		const int32_t signedDifference = Wrap(difference);
		return signedDifference < 0 ? Wrap(0u - difference) : signedDifference;
	}

private:
	static constexpr int32_t Wrap(uint64_t bits) { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
};

} // namespace Kuv::Utils::Extensions
