/*
 * Applies and compares custom properties, with a none value standing for an absent key in changes
 * and expectations alike.
 */
#include "platform/room/PropertyValue.h"

namespace platform::room
{

void ApplyPropertyChanges(Properties& target, const Properties& changes)
{
	for (const auto& [key, value] : changes)
	{
		if (std::holds_alternative<std::monostate>(value))
		{
			target.erase(key);
		}
		else
		{
			target[key] = value;
		}
	}
}

bool PropertiesMatch(const Properties& actual, const Properties& expected)
{
	// Keys found only in actual are ignored, so an empty expected matches anything.
	for (const auto& [key, value] : expected)
	{
		const auto found = actual.find(key);
		if (found == actual.end())
		{
			if (!std::holds_alternative<std::monostate>(value))
			{
				return false;
			}
		}
		else if (found->second != value)
		{
			return false;
		}
	}
	return true;
}

} // namespace platform::room
