#pragma once

#include "platform/core/DocumentValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core
{

/// Result of reading JSON text: the value, or none and an error text.
struct [[nodiscard]] DocumentReadResult
{
	std::optional<DocumentValue> value;
	std::string error;

	bool Ok() const { return value.has_value(); }
};

/// Strict JSON reader for our documents. Outside input: never throws, never recurses on the input's nesting.
struct DocumentReader
{
	/// Deepest nesting of arrays and objects accepted. [Limit: 128]
	static constexpr int MaxDepth = 128;
	/// Largest text accepted, in bytes. [Limit: 64 MiB]
	static constexpr size_t MaxBytes = size_t{64} << 20;

	/// Parses UTF-8 JSON text (no comments, no trailing commas). Fails with an error naming the byte offset on
	/// malformed text or invalid UTF-8, and also on a key repeated within one object, nesting deeper than MaxDepth
	/// and text longer than MaxBytes.
	static DocumentReadResult Read(std::string_view text);
};

} // namespace platform::core
