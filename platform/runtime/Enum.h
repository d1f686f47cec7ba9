#pragma once

#include "platform/runtime/Trim.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform::runtime
{

/// The registered values of an enum, in declaration order, with their names.
template <class E, std::size_t N>
struct EnumList
{
	std::array<E, N> Values;
	std::array<std::string_view, N> Names;
	/// The values' bits as unsigned 64-bit numbers (sign-extended for signed underlying types).
	std::array<uint64_t, N> Bits;
	bool IsFlags;
};

namespace detail
{
template <class E, class... Enumerators>
constexpr EnumList<E, sizeof...(Enumerators)> MakeEnumList(bool isFlags, std::string_view spelledNames,
                                                           Enumerators... values)
{
	constexpr std::size_t Count = sizeof...(Enumerators);
	EnumList<E, Count> list{{values...}, {}, {}, isFlags};
	std::size_t index = 0;
	std::size_t pos = 0;
	while (pos <= spelledNames.size())
	{
		std::size_t end = spelledNames.find(',', pos);
		if (end == std::string_view::npos)
		{
			end = spelledNames.size();
		}
		std::size_t first = pos;
		std::size_t last = end;
		while (first < last && IsAsciiWhitespace(spelledNames[first]))
		{
			++first;
		}
		while (last > first && IsAsciiWhitespace(spelledNames[last - 1]))
		{
			--last;
		}
		if (index >= Count || first == last)
		{
			throw "enum description: names and values differ";
		}
		list.Names[index] = spelledNames.substr(first, last - first);
		list.Bits[index] = static_cast<uint64_t>(static_cast<std::underlying_type_t<E>>(list.Values[index]));
		++index;
		pos = end + 1;
	}
	if (index != Count)
	{
		throw "enum description: names and values differ";
	}
	return list;
}

/// The text of `bits` by the rules of EnumToString.
std::string FormatEnum(uint64_t bits, bool isSigned, std::span<const uint64_t> values,
                       std::span<const std::string_view> names, bool isFlags);

/// The bits named by `text` (see EnumParse); std::nullopt when malformed. Numbers are range-checked by the caller.
std::optional<uint64_t> ParseEnum(std::string_view text, bool ignoreCase, bool isSigned,
                                  std::span<const uint64_t> values, std::span<const std::string_view> names);
} // namespace detail

/// An enum with a description found by argument-dependent lookup (see ZARNOK_DESCRIBE_ENUM).
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires
{
	DescribeEnum(E{});
};

/// The description of `E`, evaluated at compile time.
template <DescribedEnum E>
inline constexpr auto EnumDescriptionOf = DescribeEnum(E{});

/// The values of `E` in declaration order.
template <DescribedEnum E>
std::span<const E> EnumValues()
{
	return EnumDescriptionOf<E>.Values;
}

/// The names of `E` in declaration order.
template <DescribedEnum E>
std::span<const std::string_view> EnumNames()
{
	return EnumDescriptionOf<E>.Names;
}

/// True when `E` is a set of flags (text "A, B").
template <DescribedEnum E>
constexpr bool EnumIsFlags()
{
	return EnumDescriptionOf<E>.IsFlags;
}

/// The name of `value`, the first declared when several share it; std::nullopt when it has none.
template <DescribedEnum E>
std::optional<std::string_view> EnumName(E value)
{
	const auto& description = EnumDescriptionOf<E>;
	for (std::size_t index = 0; index < description.Values.size(); ++index)
	{
		if (description.Values[index] == value)
		{
			return description.Names[index];
		}
	}
	return std::nullopt;
}

/// The text of `value`: its name; for a value without a name, its decimal number. For flags, the names of the
/// set flags in ascending value order joined by ", ", or the name of zero ("0" when zero has none), or the decimal
/// number when some bits have no name.
template <DescribedEnum E>
std::string EnumToString(E value)
{
	using Underlying = std::underlying_type_t<E>;
	const auto& description = EnumDescriptionOf<E>;
	return detail::FormatEnum(static_cast<uint64_t>(static_cast<Underlying>(value)), std::is_signed_v<Underlying>,
	                          description.Bits, description.Names, description.IsFlags);
}

/// Parses a name, several names joined by commas (their values or-ed), or a decimal number (which need not be a
/// declared value) within the underlying type's range. Surrounding blanks are ignored; `ignoreCase` matches names
/// without regard to ASCII case. A failed parse gives std::nullopt, never a default.
template <DescribedEnum E>
std::optional<E> EnumParse(std::string_view text, bool ignoreCase)
{
	using Underlying = std::underlying_type_t<E>;
	const auto& description = EnumDescriptionOf<E>;
	const std::optional<uint64_t> bits =
		detail::ParseEnum(text, ignoreCase, std::is_signed_v<Underlying>, description.Bits, description.Names);
	if (!bits)
	{
		return std::nullopt;
	}
	if constexpr (std::is_signed_v<Underlying>)
	{
		if (!std::in_range<Underlying>(static_cast<int64_t>(*bits)))
		{
			return std::nullopt;
		}
	}
	else if (!std::in_range<Underlying>(*bits))
	{
		return std::nullopt;
	}
	return static_cast<E>(static_cast<Underlying>(*bits));
}

} // namespace platform::runtime

#define ZARNOK_DETAIL_DESCRIBE_ENUM(EnumType, isFlags, ...)                                                            \
	constexpr auto DescribeEnum(EnumType)                                                                              \
	{                                                                                                                  \
		using enum EnumType;                                                                                           \
		return ::platform::runtime::detail::MakeEnumList<EnumType>(isFlags, #__VA_ARGS__, __VA_ARGS__);                \
	}

/// Describes enum `EnumType` by listing its enumerators in declaration order, e.g.
/// `ZARNOK_DESCRIBE_ENUM(Slot, Head, Body, Legs)`. Place it in the enum's namespace, after the enum.
#define ZARNOK_DESCRIBE_ENUM(EnumType, ...) ZARNOK_DETAIL_DESCRIBE_ENUM(EnumType, false, __VA_ARGS__)

/// Describes a flags enum (values are bit sets printed as "A, B"); placed like ZARNOK_DESCRIBE_ENUM.
#define ZARNOK_DESCRIBE_FLAGS(EnumType, ...) ZARNOK_DETAIL_DESCRIBE_ENUM(EnumType, true, __VA_ARGS__)

/// Describes an enum declared inside a class; place it in the class after the enum.
#define ZARNOK_DESCRIBE_NESTED_ENUM(EnumType, ...) friend ZARNOK_DETAIL_DESCRIBE_ENUM(EnumType, false, __VA_ARGS__)

/// Describes a flags enum declared inside a class; place it in the class after the enum.
#define ZARNOK_DESCRIBE_NESTED_FLAGS(EnumType, ...) friend ZARNOK_DETAIL_DESCRIBE_ENUM(EnumType, true, __VA_ARGS__)
