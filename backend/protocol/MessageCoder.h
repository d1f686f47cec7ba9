#pragma once

#include "backend/protocol/Md5.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::ServerShared
{

/// Keyed MD5 signatures of request bodies and stored values.
///
/// Signed bytes:  MD5(key bytes ++ data) (16 bytes), then the data unchanged.
/// Signed string: value ++ ":" ++ lower-case hex of MD5(UTF-8 of value ++ key hex text).
///
/// The key is a deployment setting shared with the backend: it is set once at start-up from the configuration (or
/// from the key file kept beside the local database) and never comes from the source. These signatures are
/// tamper-evidence only: MD5(key ++ data) is open to length extension and the key is on every device.
/// Every signing function throws std::logic_error while no key is configured. Safe from any thread.
class MessageCoder
{
public:
	/// Length in bytes of the signature in front of signed bytes.
	static constexpr size_t SignatureLength = 16;
	/// Length of the key's text form: 32 hexadecimal digits (16 bytes).
	static constexpr size_t AuthKeyTextLength = 32;

	/// Configures the key. Throws std::invalid_argument unless `hexKey` is exactly 32 hexadecimal digits. The text is
	/// kept as given (its letter case enters string signatures).
	static void SetAuthKey(std::string_view hexKey);
	/// Forgets the key (tests).
	static void ClearAuthKey();
	/// True once a key is configured.
	static bool HasAuthKey();
	/// The key's text; throws std::logic_error while none is configured.
	static std::string AuthKey();
	/// True when `hexKey` is a usable key text (32 hexadecimal digits, either case).
	static bool IsValidAuthKey(std::string_view hexKey);

	/// The 16-byte signature of `data`: MD5 of the key bytes followed by the data.
	static Md5::Digest ComputeSignature(std::span<const uint8_t> data);
	/// Signed bytes: the signature, then the data (data length + 16 bytes).
	static std::vector<uint8_t> AddSignature(std::span<const uint8_t> data);
	/// The bytes after the first 16; empty when the input has 16 bytes or fewer. Does not verify.
	static std::vector<uint8_t> GetData(std::span<const uint8_t> signedData);
	/// True when the first 16 bytes equal the signature of the rest; false for input shorter than 16 bytes.
	static bool CheckSignature(std::span<const uint8_t> signedData);

	/// None for none; else the signed string.
	static std::optional<std::string> SignString(const std::optional<std::string>& str);
	/// The 32-digit lower-case signature of a value.
	static std::string SignStringImpl(std::string_view str);
	/// Splits at the last ":" and verifies the digits exactly (upper-case digits do not match). False with an empty
	/// `value` when there is no ":"; false with the text before the ":" when the digits differ.
	static bool CheckStringSignature(std::string_view str, std::string& value);

	/// One byte per two hexadecimal digits, either case. Throws std::invalid_argument with "The binary key cannot
	/// have an odd number of digits: <text>" for an odd length, and naming the text for a non-hex character.
	static std::vector<uint8_t> ConvertHexStringToByteArray(std::string_view hexString);
};

} // namespace TavrikLib::ServerShared
