/*
 * Signs and verifies byte runs and strings with one process-wide key guarded by a mutex. Setting
 * the key stores both its text and its decoded bytes: byte signatures hash the bytes, string
 * signatures hash the text. Signing works on a copy of the key taken under the lock, so a key must
 * be set before anything can be signed.
 */
#include "backend/protocol/MessageCoder.h"

#include "platform/runtime/TextEncoding.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

namespace TavrikLib::ServerShared
{

namespace
{

struct KeyState
{
	std::mutex lock;
	bool configured = false;
	std::string text;
	std::array<uint8_t, 16> bytes{};
};

// A function-local static is built on first use, and C++ makes that initialisation thread-safe.
KeyState& Key()
{
	static KeyState state;
	return state;
}

struct KeyCopy
{
	std::string text;
	std::array<uint8_t, 16> bytes;
};

// Copies text and bytes under one lock, so both belong to the same key even if another thread
// replaces it, and hashing runs without holding the mutex.
KeyCopy CurrentKey()
{
	KeyState& state = Key();
	const std::lock_guard guard(state.lock);
	if (!state.configured)
	{
		throw std::logic_error("MessageCoder: no AuthKey is configured");
	}
	return {state.text, state.bytes};
}

bool IsHexDigit(char c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

void MessageCoder::SetAuthKey(std::string_view hexKey)
{
	if (!IsValidAuthKey(hexKey))
	{
		throw std::invalid_argument("MessageCoder: the AuthKey must be 32 hexadecimal digits");
	}
	// Validation and decoding finish before the lock is taken, so a rejected key leaves the
	// current one in place. The check also guarantees exactly 16 bytes for the copy into the fixed
	// array.
	const std::vector<uint8_t> bytes = ConvertHexStringToByteArray(hexKey);
	KeyState& state = Key();
	const std::lock_guard guard(state.lock);
	state.text.assign(hexKey);
	std::copy(bytes.begin(), bytes.end(), state.bytes.begin());
	state.configured = true;
}

void MessageCoder::ClearAuthKey()
{
	KeyState& state = Key();
	const std::lock_guard guard(state.lock);
	state.configured = false;
	state.text.clear();
	state.bytes.fill(0);
}

bool MessageCoder::HasAuthKey()
{
	KeyState& state = Key();
	const std::lock_guard guard(state.lock);
	return state.configured;
}

std::string MessageCoder::AuthKey()
{
	return CurrentKey().text;
}

bool MessageCoder::IsValidAuthKey(std::string_view hexKey)
{
	return hexKey.size() == AuthKeyTextLength && std::all_of(hexKey.begin(), hexKey.end(), IsHexDigit);
}

Md5::Digest MessageCoder::ComputeSignature(std::span<const uint8_t> data)
{
	const KeyCopy key = CurrentKey();
	return Md5::MD5ofTwo(key.bytes, data);
}

std::vector<uint8_t> MessageCoder::AddSignature(std::span<const uint8_t> data)
{
	const Md5::Digest digest = ComputeSignature(data);
	std::vector<uint8_t> result(data.size() + SignatureLength);
	std::copy(digest.begin(), digest.end(), result.begin());
	std::copy(data.begin(), data.end(), result.begin() + SignatureLength);
	return result;
}

std::vector<uint8_t> MessageCoder::GetData(std::span<const uint8_t> signedData)
{
	if (signedData.size() <= SignatureLength)
	{
		return {};
	}
	return {signedData.begin() + SignatureLength, signedData.end()};
}

bool MessageCoder::CheckSignature(std::span<const uint8_t> signedData)
{
	// Short input returns before the key is needed, so it gives false even with no key configured.
	// Exactly 16 bytes are checked as the signature of empty data.
	if (signedData.size() < SignatureLength)
	{
		return false;
	}
	const Md5::Digest digest = ComputeSignature(signedData.subspan(SignatureLength));
	return std::equal(digest.begin(), digest.end(), signedData.begin());
}

std::optional<std::string> MessageCoder::SignString(const std::optional<std::string>& str)
{
	if (!str)
	{
		return std::nullopt;
	}
	// The value "a:b" becomes "a:b:" followed by 32 digits.
	return *str + ":" + SignStringImpl(*str);
}

std::string MessageCoder::SignStringImpl(std::string_view str)
{
	const KeyCopy key = CurrentKey();
	const auto* valueBytes = reinterpret_cast<const uint8_t*>(str.data());
	const auto* keyBytes = reinterpret_cast<const uint8_t*>(key.text.data());
	// The value comes before the key here, the reverse of ComputeSignature, and the key enters as
	// its text, so changing the letter case of the key changes the result.
	const Md5::Digest digest = Md5::MD5ofTwo({valueBytes, str.size()}, {keyBytes, key.text.size()});
	return platform::runtime::ToHex(digest);
}

bool MessageCoder::CheckStringSignature(std::string_view str, std::string& value)
{
	// The digits hold no colon, so the last one is the separator even when the value has its own:
	// "a:b:<digits>" splits into "a:b" and the digits.
	const size_t colon = str.rfind(':');
	if (colon == std::string_view::npos)
	{
		value.clear();
		return false;
	}
	// Written before the comparison, so a filled `value` does not mean success. `str` must not
	// view the storage of `value`, since its digits are read afterwards.
	value.assign(str.substr(0, colon));
	return SignStringImpl(value) == str.substr(colon + 1);
}

std::vector<uint8_t> MessageCoder::ConvertHexStringToByteArray(std::string_view hexString)
{
	if (hexString.size() % 2 != 0)
	{
		throw std::invalid_argument("The binary key cannot have an odd number of digits: " + std::string(hexString));
	}
	std::optional<std::vector<uint8_t>> bytes = platform::runtime::FromHex(hexString);
	if (!bytes)
	{
		throw std::invalid_argument("The binary key holds a character that is not a hexadecimal digit: " +
		                            std::string(hexString));
	}
	// The explicit move hands over the vector inside the optional instead of copying it.
	return std::move(*bytes);
}

} // namespace TavrikLib::ServerShared
