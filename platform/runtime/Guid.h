#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::runtime
{

/// A 128-bit globally unique id, stored as the 16 bytes of the wire formats. For the text
/// "33221100-5544-7766-8899-aabbccddeeff" the bytes are 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff: the first
/// group of 4 bytes and the next two groups of 2 bytes are little-endian, the last 8 bytes are as written.
class Guid
{
public:
	static constexpr std::size_t ByteCount = 16;
	using Bytes = std::array<uint8_t, ByteCount>;

	/// The all-zero id.
	constexpr Guid() = default;

	/// The all-zero id.
	static constexpr Guid Empty() { return Guid(); }

	/// A new version-4 id from the system CSPRNG (`getrandom`). Throws std::system_error when the kernel refuses.
	static Guid NewGuid();

	/// A version-4 id from 16 random bytes (the version and variant bits are overwritten); lets tests fix the source.
	static Guid FromRandomBytes(const Bytes& random);

	/// The id with these 16 wire bytes; std::nullopt unless `bytes` holds exactly 16.
	static std::optional<Guid> FromBytes(std::span<const uint8_t> bytes);

	/// Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", 32 plain digits, or the dashed form in braces or parentheses;
	/// hex digits in either case, surrounding whitespace allowed. Anything else gives std::nullopt.
	static std::optional<Guid> Parse(std::string_view text);

	/// The 16 wire bytes.
	const Bytes& ToByteArray() const { return bytes; }

	/// The dashed lower-case text, e.g. "00112233-4455-6677-8899-aabbccddeeff".
	std::string ToString() const;

	/// True for the all-zero id.
	bool IsEmpty() const { return bytes == Bytes{}; }

	friend bool operator==(const Guid&, const Guid&) = default;
	/// Orders as the text forms do (first group, second, third, then the last 8 bytes).
	friend std::strong_ordering operator<=>(const Guid& left, const Guid& right);

private:
	explicit constexpr Guid(const Bytes& wireBytes) : bytes(wireBytes) {}

	Bytes bytes{};
};

} // namespace platform::runtime
