/*
 * Turns JSON text into a version record, starting from the defaults and overwriting each field
 * whose member is present. Every number is range-checked before it is narrowed, so a bad value
 * throws instead of wrapping.
 */
#include "shell/core/SharedConfig.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>
#include <string>

namespace TavrikLib
{

namespace
{

template <class Number>
void ReadMember(const nlohmann::json& object, const char* name, Number& field)
{
	auto member = object.find(name);
	if (member == object.end())
	{
		return;
	}
	const bool whole = member->is_number_integer();
	// The parser stores non-negative integers as unsigned and negative ones as signed, so each is
	// compared in its own 64-bit type. For a uint32 field 4294967295 passes and -1 fails; 45.0 is
	// a float and fails too.
	const bool inRange =
		whole &&
		(member->is_number_unsigned()
	         ? member->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<Number>::max())
	         : member->get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<Number>::min()) &&
	               member->get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<Number>::max()));
	if (!inRange)
	{
		throw std::invalid_argument(std::string("member \"") + name +
		                            "\" is not a whole number in the range of its field");
	}
	field = member->get<Number>();
}

} // namespace

SharedConfig SharedConfig::FromJson(std::string_view text)
{
	// Passing false makes malformed text yield a discarded value instead of a parser exception, so
	// it is reported as invalid_argument below.
	const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
	if (root.is_discarded() || !root.is_object())
	{
		throw std::invalid_argument("the text is not a JSON object");
	}
	SharedConfig config;
	ReadMember(root, "SaveVersion", config.SaveVersion);
	ReadMember(root, "SharedLogicCrc", config.SharedLogicCrc);
	ReadMember(root, "SharedLogicVersion", config.SharedLogicVersion);
	ReadMember(root, "DefinitionsVersion", config.DefinitionsVersion);
	return config;
}

} // namespace TavrikLib
