#pragma once

#include <string>
#include <string_view>

/// Text helpers shared by the screens and services. Texts are UTF-8; a missing text is the empty view.
struct StringExtensions
{
	/// The ten digits that TrimNotNumericSymbols keeps between.
	static constexpr std::string_view Numeric = "0123456789";

	/// True for the empty text.
	static bool IsNullOrEmpty(std::string_view value) { return value.empty(); }
	/// value itself when it has at most maxLength characters (Unicode code points, never a cut inside one);
	/// otherwise its first maxLength characters. A negative maxLength counts as 0.
	static std::string Trunctiate(std::string_view value, int maxLength);
	/// name with every "(Clone)" removed.
	static std::string RemoveClonePostfix(std::string_view name);
	/// Drops everything before the first and after the last of the digits 0-9; a text without digits comes back
	/// unchanged; the empty text gives the empty text.
	static std::string TrimNotNumericSymbols(std::string_view value);
	/// Removes every occurrence of separator before its last one ("1.234.5" with "." gives "1234.5"). value
	/// itself when it is empty or white space, or when separator is empty or does not occur (ordinal search).
	static std::string RemoveCharsExceptLast(std::string_view value, std::string_view separator);
	/// Every "," becomes ".", then everything that is neither a digit 0-9 nor "." is removed ("1,5 kg" gives
	/// "1.5").
	static std::string RemoveNotNumericSymbols(std::string_view value);
};
