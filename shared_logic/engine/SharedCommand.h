#pragma once

#include <optional>
#include <string>

namespace TavrikLib::SharedLogicBase
{

/// Marks a method as a command of the shared logic (its row in the command table carries one).
struct SharedCommand
{
	SharedCommand() = default;
	explicit SharedCommand(std::string description) : Description(std::move(description)) {}

	/// Optional text; unset unless given.
	std::optional<std::string> Description;
};

/// A descriptive text attached to a member.
struct Description
{
	explicit Description(std::string text) : Text(std::move(text)) {}

	std::string Text;
};

} // namespace TavrikLib::SharedLogicBase
