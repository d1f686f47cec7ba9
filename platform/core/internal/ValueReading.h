#pragma once

#include "platform/core/DocumentValue.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::core::internal
{

/// Keys our loader adds to a resolved {"ref": ...} object (written documents may not use them).
inline constexpr std::string_view ObjectIndexKey = "#object";
inline constexpr std::string_view ComponentIndexKey = "#component";

/// value as a float: a number within float range. False (out untouched) otherwise.
bool ReadFloat(const DocumentValue& value, float& out);

/// Longest float array ReadFloats reads.
inline constexpr size_t MaxFloats = 4;

/// value as an array of exactly count numbers within float range, into out[0..count); out is untouched on failure.
/// [Limit: count <= MaxFloats]
bool ReadFloats(const DocumentValue& value, float* out, size_t count);

/// text in single quotes, for messages ('Root/Child').
std::string Quoted(std::string_view text);

/// "a number", "an array of 3 numbers" style text of what was expected, plus what was found, for errors.
std::string Expected(std::string_view what, const DocumentValue& found);

} // namespace platform::core::internal
