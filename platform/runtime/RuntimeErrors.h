#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::runtime
{

/// Fixed messages of the runtime errors; game code quotes these texts, so they never change.
inline constexpr std::string_view KeyNotFoundText = "The given key was not present in the dictionary.";
inline constexpr std::string_view DuplicateKeyText = "An item with the same key has already been added.";
inline constexpr std::string_view IndexOutOfRangeText =
	"Index was out of range. Must be non-negative and less than the size of the collection.";
inline constexpr std::string_view InvalidCastText = "Specified cast is not valid.";
inline constexpr std::string_view NotImplementedText = "The method or operation is not implemented.";
inline constexpr std::string_view ArgumentOutOfRangeText = "Specified argument was out of the range of valid values.";
inline constexpr std::string_view NoMatchingElementText = "Sequence contains no matching element";
inline constexpr std::string_view BadFormatText = "Input string was not in a correct format.";

/// Base of every error this library throws; `what()` is the message.
class RuntimeError : public std::runtime_error
{
public:
	explicit RuntimeError(std::string_view message) : std::runtime_error(std::string(message)) {}
};

/// Declares an error type whose default message is its fixed text; a caller may give a more precise message.
#define ZARNOK_RUNTIME_ERROR(Name, FixedText)                                                                          \
	class Name : public RuntimeError                                                                                   \
	{                                                                                                                  \
	public:                                                                                                            \
		Name() : RuntimeError(FixedText) {}                                                                            \
		explicit Name(std::string_view message) : RuntimeError(message) {}                                             \
	}

/// A map lookup of a missing key.
ZARNOK_RUNTIME_ERROR(KeyNotFoundError, KeyNotFoundText);
/// Adding a key that is already present.
ZARNOK_RUNTIME_ERROR(DuplicateKeyError, DuplicateKeyText);
/// An index outside 0..count-1.
ZARNOK_RUNTIME_ERROR(IndexOutOfRangeError, IndexOutOfRangeText);
/// A checked cast to a type the value does not have.
ZARNOK_RUNTIME_ERROR(InvalidCastError, InvalidCastText);
/// An operation deliberately left without an implementation.
ZARNOK_RUNTIME_ERROR(NotImplementedError, NotImplementedText);
/// An argument outside its documented range.
ZARNOK_RUNTIME_ERROR(ArgumentOutOfRangeError, ArgumentOutOfRangeText);
/// A search over a sequence that found nothing.
ZARNOK_RUNTIME_ERROR(NoMatchingElementError, NoMatchingElementText);
/// A malformed format string or text to parse.
ZARNOK_RUNTIME_ERROR(FormatError, BadFormatText);

#undef ZARNOK_RUNTIME_ERROR

} // namespace platform::runtime
