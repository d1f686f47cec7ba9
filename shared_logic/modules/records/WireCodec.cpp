/*
 * Turns a decode outcome into text, which DecodeError hands to std::runtime_error as its message.
 */
#include "shared_logic/modules/records/WireCodec.h"

namespace Wire
{

std::string DecodeResult::Message() const
{
	if (Ok())
	{
		return "ok";
	}
	return "MessagePack read failed at offset " + std::to_string(ErrorOffset) + ": " +
	       std::string(ReadStatusText(Status));
}

} // namespace Wire
