#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace servers::room::token
{

/// The HMAC-SHA256 key the backend signs room tokens with and the room server checks them with.
struct RoomKey
{
	std::array<uint8_t, 32> Bytes{};
};

/// Longest token accepted, in bytes; a real one is about 120.
inline constexpr std::size_t MaxTokenBytes = 256;
/// Longest player id a token may carry, in bytes (a GUID's text is 36).
inline constexpr std::size_t MaxPlayerIdBytes = 64;

/// Reads the key from keyFile: 64 hexadecimal digits, surrounding white space allowed. Throws std::runtime_error
/// naming the file (never the key) when it is missing, larger than 256 bytes or holds anything else. Logs a warning
/// when users other than the owner may read it. The key is never taken from a command line.
RoomKey LoadRoomKey(const std::filesystem::path& keyFile);

/// A token for playerId that expires at expiryTicks (UTC, 100 ns ticks since 0001-01-01). Its bytes are the ASCII
/// text "zr1.<playerId>.<expiryTicks>.<mac>", mac being the 64 lower-case hex digits of HMAC-SHA256 over the text
/// before the last dot. Throws std::invalid_argument for a player id that is empty, longer than 64 bytes or holds a
/// character other than A-Z, a-z, 0-9, '-' and '_', or for a negative expiry.
std::vector<uint8_t> IssueRoomToken(const RoomKey& key, std::string_view playerId, int64_t expiryTicks);

/// The outcome of checking a token.
enum class TokenCheck
{
	Valid,
	Missing,
	Malformed,
	BadSignature,
	OtherUser,
	Expired,
};

/// Checks token for a peer that claims claimedUserId at nowTicks (UTC, 100 ns ticks). The signature is compared in
/// constant time and checked before the player id and the expiry, so a forged token learns nothing of them.
[[nodiscard]] TokenCheck CheckRoomToken(const RoomKey& key, std::span<const uint8_t> token,
                                        std::string_view claimedUserId, int64_t nowTicks);

/// A short English reason for a refused check ("the room token has expired"); never holds the token.
const char* Describe(TokenCheck check);

} // namespace servers::room::token
