#pragma once

#include "libs/utils/RingBuffer.h"

namespace TavrikLib::Utils::internal
{

/// Test seam: lets a test start a buffer close to the 32-bit position limit without two billion additions.
struct RingBufferAccess
{
	template <typename T>
	static void SetPosition(RingBuffer<T>& buffer, int32_t position)
	{
		buffer.position = position;
	}
};

} // namespace TavrikLib::Utils::internal
