#pragma once

#include "platform/runtime/Format.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Kuv::Utils::Extensions::internal
{

template <typename T>
std::string ElementText(const T& value);

template <typename T>
struct IsOptional : std::false_type
{
};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

/// The text of one element of a sequence: numbers, texts, bools, enums and time values as composite formatting
/// writes them (invariant culture); a missing element (null pointer, empty optional) as the empty text; pointers
/// and optionals by what they hold; anything else through its ToString().
template <typename T>
std::string ElementText(const T& value)
{
	if constexpr (IsOptional<T>::value)
	{
		return value ? ElementText(*value) : std::string();
	}
	else if constexpr (std::is_pointer_v<T> && !std::is_convertible_v<T, const char*>)
	{
		return value != nullptr ? ElementText(*value) : std::string();
	}
	else if constexpr (requires {
						   value.get();
						   value == nullptr;
					   })
	{
		return value != nullptr ? ElementText(*value) : std::string();
	}
	else if constexpr (std::is_constructible_v<platform::runtime::FormatArg, const T&>)
	{
		return platform::runtime::FormatArg(value).ToText("").value_or(std::string());
	}
	else
	{
		return value.ToString();
	}
}

} // namespace Kuv::Utils::Extensions::internal
