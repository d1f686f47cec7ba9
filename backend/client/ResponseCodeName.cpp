/*
 * Turns a backend result code into text with a switch over the named values and falls back to the
 * decimal number.
 */
#include "backend/client/ResponseCodeName.h"

namespace TavrikLib::Backend
{

std::string ResponseCodeName(S::ResponseCode code)
{
	using enum S::ResponseCode;
	// There is no default case, so a compiler with switch warnings on can report an enumerator
	// that was added to S::ResponseCode but not here.
	switch (code)
	{
		case UNDEFINED_RESPONSE:
			return "UNDEFINED_RESPONSE";
		case OK:
			return "OK";
		case HASH_CHECK_FAILED:
			return "HASH_CHECK_FAILED";
		case COMMAND_NOT_FOUND:
			return "COMMAND_NOT_FOUND";
		case BAD_SIGNATURE:
			return "BAD_SIGNATURE";
		case SERVER_EXCEPTION:
			return "SERVER_EXCEPTION";
		case EMPTY_REQUEST:
			return "EMPTY_REQUEST";
		case INCOMPLETE_REQUEST:
			return "INCOMPLETE_REQUEST";
		case WRONG_CLIENT_VERSION:
			return "WRONG_CLIENT_VERSION";
		case INVALID_COMMAND_COUNTER:
			return "INVALID_COMMAND_COUNTER";
		case WRONG_COMMAND_ORDER:
			return "WRONG_COMMAND_ORDER";
		case LOST_COMMANDS:
			return "LOST_COMMANDS";
		case UNKNOWN_SHARED_LOGIC_EXCEPTION:
			return "UNKNOWN_SHARED_LOGIC_EXCEPTION";
		case WRONG_REQUEST_SERIAL_NUMBER:
			return "WRONG_REQUEST_SERIAL_NUMBER";
		case SERVER_MAINTENANCE:
			return "SERVER_MAINTENANCE";
		case USER_STATE_SIZE_OVERFLOW:
			return "USER_STATE_SIZE_OVERFLOW";
		case WRONG_SESSION:
			return "WRONG_SESSION";
		case BANNED:
			return "BANNED";
		case WRONG_REQUEST_DATA:
			return "WRONG_REQUEST_DATA";
		case EMPTY_SOCIAL_ID:
			return "EMPTY_SOCIAL_ID";
		case UNSUPPORTED_COMMANDS:
			return "UNSUPPORTED_COMMANDS";
	}
	// Reached by values without an enumerator, which an enum with a fixed int32_t type may hold: 0
	// gives "0", and 17, the gap before WRONG_SESSION, gives "17".
	return std::to_string(static_cast<int32_t>(code));
}

} // namespace TavrikLib::Backend
