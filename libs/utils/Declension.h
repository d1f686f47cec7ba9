#pragma once

#include <string_view>

namespace TavrikLib::Utils
{

/// The word form to write after a number, by the Russian counting rule.
struct Declension
{
	/// With n = number % 100 (sign of number): 11..19 give plural; else n % 10 of 1 gives nominativ, of 2, 3 or 4
	/// genetiv, anything else (a negative remainder too) plural. So 1, 21, 101 take nominativ; 2, 3, 24 genetiv;
	/// 0, 5, 11, 111, -1 plural. The result views one of the arguments.
	static constexpr std::string_view GetDeclension(int number, std::string_view nominativ, std::string_view genetiv,
	                                                std::string_view plural)
	{
		const int n = number % 100;
		if (n >= 11 && n <= 19)
		{
			return plural;
		}
		switch (n % 10)
		{
			case 1:
				return nominativ;
			case 2:
			case 3:
			case 4:
				return genetiv;
			default:
				return plural;
		}
	}
};

} // namespace TavrikLib::Utils
