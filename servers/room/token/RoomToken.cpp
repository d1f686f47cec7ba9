/*
 * Loads the room key and issues and checks room tokens, which are text of four dotted fields:
 * prefix, player id, expiry ticks and MAC. The MAC is the hex HMAC-SHA256 of everything before the
 * last dot. Issuing and checking share the id rule and the MAC helper, so both sides agree on what
 * is signed. Nothing is kept between calls; the caller passes in the key and the current time.
 */
#include "servers/room/token/RoomToken.h"

#include "platform/core/Log.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/TextEncoding.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace servers::room::token
{
namespace
{

constexpr std::string_view TokenPrefix = "zr1";
// SHA-256 yields 32 bytes, written as two hex digits each.
constexpr std::size_t MacHexDigits = 64;

// The dot must stay excluded, since it separates the token's fields.
bool IsPlayerIdCharacter(char character)
{
	return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
	       (character >= '0' && character <= '9') || character == '-' || character == '_';
}

bool IsValidPlayerId(std::string_view playerId)
{
	if (playerId.empty() || playerId.size() > MaxPlayerIdBytes)
	{
		return false;
	}
	for (const char character : playerId)
	{
		if (!IsPlayerIdCharacter(character))
		{
			return false;
		}
	}
	return true;
}

/// The lower-case hex text of HMAC-SHA256(key, text).
std::string MacHex(const RoomKey& key, std::string_view text)
{
	unsigned char mac[EVP_MAX_MD_SIZE];
	unsigned int length = 0;
	if (HMAC(EVP_sha256(), key.Bytes.data(), static_cast<int>(key.Bytes.size()),
	         reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length) == nullptr)
	{
		throw std::runtime_error("HMAC-SHA256 is not available");
	}
	return platform::runtime::ToHex(std::span<const uint8_t>(mac, length));
}

// Accepts only a whole run of digits that fits int64_t: "12x" stops before the end, an overflow
// sets error, and the sign test also refuses "-0". The empty test must come before front().
std::optional<int64_t> ParseTicks(std::string_view digits)
{
	int64_t value = 0;
	const char* end = digits.data() + digits.size();
	const auto [stop, error] = std::from_chars(digits.data(), end, value);
	if (digits.empty() || digits.front() == '-' || error != std::errc() || stop != end)
	{
		return std::nullopt;
	}
	return value;
}

bool ReadableByOthers(const std::filesystem::path& keyFile)
{
	std::error_code error;
	const auto permissions = std::filesystem::status(keyFile, error).permissions();
	using std::filesystem::perms;
	// On failure status() reports perms::unknown, which has all permission bits set, so error has
	// to be tested too.
	return !error && (permissions & (perms::group_read | perms::others_read)) != perms::none;
}

} // namespace

RoomKey LoadRoomKey(const std::filesystem::path& keyFile)
{
	// 64 digits and a line end; a much larger file is no key file and is not read whole.
	constexpr uint64_t MaxKeyFileBytes = 256;
	const std::optional<uint64_t> size = platform::runtime::FileSize(keyFile);
	if (!size || *size > MaxKeyFileBytes)
	{
		throw std::runtime_error("the room key file " + keyFile.string() + " is missing or larger than 256 bytes");
	}
	const std::optional<std::string> text = platform::runtime::ReadAllText(keyFile);
	if (!text)
	{
		throw std::runtime_error("cannot read the room key file " + keyFile.string());
	}
	const std::size_t first = text->find_first_not_of(" \t\r\n");
	const std::size_t last = text->find_last_not_of(" \t\r\n");
	// For 64 digits and a newline, first is 0 and last is 63, giving substr(0, 64). A blank file
	// gives an empty view. The view points into text, which must outlive it.
	const std::string_view digits =
		first == std::string::npos ? std::string_view() : std::string_view(*text).substr(first, last - first + 1);
	RoomKey key;
	const std::optional<std::vector<uint8_t>> bytes = platform::runtime::FromHex(digits);
	// The size test also keeps the copy below within key.Bytes.
	if (!bytes || bytes->size() != key.Bytes.size())
	{
		throw std::runtime_error("the room key file " + keyFile.string() + " does not hold 64 hexadecimal digits");
	}
	std::copy(bytes->begin(), bytes->end(), key.Bytes.begin());
	// Wide read permission only logs a warning; the key is still returned.
	if (ReadableByOthers(keyFile))
	{
		platform::core::Log::Warning("other users may read the room key file " + keyFile.string());
	}
	return key;
}

std::vector<uint8_t> IssueRoomToken(const RoomKey& key, std::string_view playerId, int64_t expiryTicks)
{
	if (!IsValidPlayerId(playerId) || expiryTicks < 0)
	{
		throw std::invalid_argument("a room token needs a player id of 1..64 letters, digits, '-' or '_' and an "
		                            "expiry of 0 or more");
	}
	std::string text(TokenPrefix);
	text.append(".").append(playerId).append(".").append(std::to_string(expiryTicks));
	// The MAC is taken before its own dot is appended. For player "ana" and expiry 500 it covers
	// "zr1.ana.500".
	const std::string mac = MacHex(key, text);
	text.append(".").append(mac);
	return {text.begin(), text.end()};
}

// Returns the first check that fails, in the order shape, signature, user, expiry. OtherUser and
// Expired are therefore reported only for tokens signed with this key.
TokenCheck CheckRoomToken(const RoomKey& key, std::span<const uint8_t> token, std::string_view claimedUserId,
                          int64_t nowTicks)
{
	if (token.empty())
	{
		return TokenCheck::Missing;
	}
	if (token.size() > MaxTokenBytes)
	{
		return TokenCheck::Malformed;
	}
	const std::string_view text(reinterpret_cast<const char*>(token.data()), token.size());
	const std::size_t macDot = text.rfind('.');
	if (macDot == std::string_view::npos || text.size() - macDot - 1 != MacHexDigits)
	{
		return TokenCheck::Malformed;
	}
	const std::string_view signedPart = text.substr(0, macDot);
	const std::size_t idDot = signedPart.find('.');
	const std::size_t expiryDot = signedPart.rfind('.');
	// Equal positions mean fewer than two dots; without this test the length computed below would
	// wrap around. In "zr1.ana.500" the dots are at 3 and 7, so the id is substr(4, 3). An extra
	// dot ends up inside the id and is refused there.
	if (signedPart.substr(0, idDot) != TokenPrefix || idDot == expiryDot)
	{
		return TokenCheck::Malformed;
	}
	const std::string_view playerId = signedPart.substr(idDot + 1, expiryDot - idDot - 1);
	const std::optional<int64_t> expiry = ParseTicks(signedPart.substr(expiryDot + 1));
	if (!IsValidPlayerId(playerId) || !expiry)
	{
		return TokenCheck::Malformed;
	}
	// Hashes the bytes as received, not the parsed values, so an expiry rewritten with leading
	// zeros no longer matches.
	const std::string expected = MacHex(key, signedPart);
	// CRYPTO_memcmp takes the same time wherever the texts differ. Both sides have 64 characters,
	// the token's by the length test above.
	if (CRYPTO_memcmp(expected.data(), text.data() + macDot + 1, MacHexDigits) != 0)
	{
		return TokenCheck::BadSignature;
	}
	if (playerId != claimedUserId)
	{
		return TokenCheck::OtherUser;
	}
	// The expiry tick itself is already too late: 500 is valid at 499 and expired at 500. Both
	// values must use the same tick scale.
	return nowTicks < *expiry ? TokenCheck::Valid : TokenCheck::Expired;
}

const char* Describe(TokenCheck check)
{
	switch (check)
	{
		case TokenCheck::Valid:
			return "the room token is valid";
		case TokenCheck::Missing:
			return "the room server needs a room token from the backend";
		case TokenCheck::Malformed:
			return "the room token is malformed";
		case TokenCheck::BadSignature:
			return "the room token's signature is wrong";
		case TokenCheck::OtherUser:
			return "the room token belongs to another user";
		case TokenCheck::Expired:
			return "the room token has expired";
	}
	// Reached only by a value outside the listed cases.
	return "the room token was refused";
}

} // namespace servers::room::token
