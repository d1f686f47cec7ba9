#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TavrikLib::ServerShared
{

/// Text mode of MadId: plain base 36, or every symbol shifted by a fixed per-position offset.
enum class MadIdMode : int32_t
{
	Default = 0,
	Mixed = 1,
};

/// A compact player id: an unsigned 32-bit number shown as six base-36 symbols in two groups, "ABC-12Z".
/// Equality and hashing use the number only. On the MessagePack wire it is the number (uint32, shortest form).
class MadId
{
public:
	static constexpr int MaxDigits = 6;
	static constexpr uint32_t MaxNumber = 2176782335u; // 36^6 - 1, "ZZZ-ZZZ" in Default mode
	/// Per-position offsets of the Mixed mode, identical on client and backend.
	static constexpr std::array<uint8_t, MaxDigits> OffsetsMixed = {17, 5, 29, 11, 23, 2};

	/// The id of 0.
	constexpr MadId() = default;
	/// The id of `number`; its text is computed on first use.
	explicit constexpr MadId(uint32_t number) : data(number) {}
	/// Parses "ABC-123" or "ABC123" (either case). Throws std::invalid_argument with "Unsupported format" (not 6
	/// symbols, or 7 without "-" at the fourth place) or "Unsupported symbol at {position} in : '{text}'". The parsed
	/// text is upper-case with the hyphen.
	explicit MadId(std::string_view text);

	static constexpr MadId MaxValue() { return MadId(MaxNumber); }
	static constexpr MadId MinValue() { return MadId(); }
	static constexpr MadId Zero() { return MadId(); }

	/// The parsed id, or std::nullopt for any text the constructor refuses; never throws.
	static std::optional<MadId> TryParse(std::string_view text);

	/// The text mode in force for the whole process (set it before any id is converted).
	static MadIdMode Mode();
	static void SetMode(MadIdMode mode);

	/// The number.
	constexpr uint32_t Value() const { return data; }
	/// The text form, computed once and cached in this copy. Throws std::out_of_range above MaxNumber.
	const std::string& ToString() const;

	friend constexpr bool operator==(const MadId& left, const MadId& right) { return left.data == right.data; }
	/// The hash code: the number.
	constexpr size_t Hash() const { return data; }

private:
	uint32_t data = 0;
	mutable std::string text;
};

} // namespace TavrikLib::ServerShared
