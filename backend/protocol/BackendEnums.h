#pragma once

#include <cstdint>

namespace S
{

/// Result of every backend call; written as int32. A value outside the list (0 when the key is missing) is a
/// failure like any other code except OK.
enum class ResponseCode : int32_t
{
	UNDEFINED_RESPONSE = 1,
	OK = 2,
	HASH_CHECK_FAILED = 3,
	COMMAND_NOT_FOUND = 4,
	BAD_SIGNATURE = 5,
	SERVER_EXCEPTION = 6,
	EMPTY_REQUEST = 7,
	INCOMPLETE_REQUEST = 8,
	WRONG_CLIENT_VERSION = 9,
	INVALID_COMMAND_COUNTER = 10,
	WRONG_COMMAND_ORDER = 11,
	LOST_COMMANDS = 12,
	UNKNOWN_SHARED_LOGIC_EXCEPTION = 13,
	WRONG_REQUEST_SERIAL_NUMBER = 14,
	SERVER_MAINTENANCE = 15,
	USER_STATE_SIZE_OVERFLOW = 16,
	WRONG_SESSION = 18,
	BANNED = 19,
	WRONG_REQUEST_DATA = 20,
	EMPTY_SOCIAL_ID = 21,
	UNSUPPORTED_COMMANDS = 22,
};

/// The client's platform in Request::NetworkId; written as int32.
enum class NetworkType : int32_t
{
	IOS_NETWORK = 0,
	VK_NETWORK = 1,
	OK_NETWORK = 2,
	MM_NETWORK = 3,
	UNDEFINED_NETWORK = 4,
	ANDROID_NETWORK = 5,
	VK_DEBUG = 6,
};

/// Outcome of a promo code; written as int32.
enum class PromoCodeResponseCode : int32_t
{
	LIMIT_MAX = 1,
	ALREADY = 2,
	ACTIVATED = 3,
	NO_PROMO = 4,
};

/// Outcome of a profile look-up by social id; written as int32.
enum class GetProfileByFacebookIdCode : int32_t
{
	OK = 0,
	FACEBOOK_ID_NOT_FOUND = 1,
	USER_PROGRESS_NOT_FOUND = 2,
};

/// Outcome of a league match; written as int32.
enum class MatchResult : int32_t
{
	None = 0,
	Win = 1,
	Lose = 2,
	Draw = 3,
};

} // namespace S
