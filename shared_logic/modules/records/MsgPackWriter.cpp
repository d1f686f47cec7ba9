/*
 * Holds the writer's out-of-line parts: floats go out as a type code plus their raw bits, and
 * lengths beyond 32 bits are refused.
 */
#include "shared_logic/modules/records/MsgPackWriter.h"

#include <bit>
#include <stdexcept>

namespace Wire
{

void MsgPackWriter::WriteFloat32(float value)
{
	PutBigEndian(0xca, std::bit_cast<uint32_t>(value), 4);
}

void MsgPackWriter::WriteFloat64(double value)
{
	PutBigEndian(0xcb, std::bit_cast<uint64_t>(value), 8);
}

void MsgPackWriter::CheckLength32(size_t length)
{
	if (length > UINT32_MAX)
	{
		throw std::length_error("MessagePack string or bytes longer than 4 GiB - 1");
	}
}

} // namespace Wire
