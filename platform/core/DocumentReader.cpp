/*
 * Parses JSON text into a DocumentValue tree through the parser's event interface. The parser
 * calls TreeBuilder for each token: opening a container pushes a Level, closing one pops it, and
 * Put hands each finished value to the enclosing level or stores it as the result. An event that
 * returns false stops the parse, and Read turns that into an error text.
 */
#include "platform/core/DocumentReader.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace platform::core
{

namespace
{

// Builds the value tree from parser events with an explicit stack, so that deep input cannot overflow ours.
class TreeBuilder
{
public:
	// Set when the outermost value is complete; until then finished values sit in the stack's
	// levels.
	std::optional<DocumentValue> result;
	std::string error;

	bool null() { return Put(DocumentValue()); }
	bool boolean(bool value) { return Put(DocumentValue::Bool(value)); }
	bool number_integer(int64_t value) { return Put(DocumentValue::Integer(value)); }
	bool number_unsigned(uint64_t value)
	{
		// Integers are stored signed. 9223372036854775807 still fits and stays an integer;
		// 9223372036854775808 becomes a float and may lose precision when large values are
		// rounded.
		if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
		{
			return Put(DocumentValue::Integer(static_cast<int64_t>(value)));
		}
		return Put(DocumentValue::Float(static_cast<double>(value)));
	}
	bool number_float(double value, const std::string& /*text*/) { return Put(DocumentValue::Float(value)); }
	bool string(std::string& value) { return Put(DocumentValue::String(std::move(value))); }
	bool binary(nlohmann::json::binary_t& /*value*/) { return Fail("binary values are not JSON"); }

	bool start_object(size_t /*count*/) { return Open(true); }
	bool key(std::string& name)
	{
		Level& level = stack.back();
		// The set keeps its own copy of each name because pendingKey is moved away once its value
		// arrives.
		if (!level.keys.insert(name).second)
		{
			return Fail("key '" + name + "' appears twice in one object");
		}
		level.pendingKey = std::move(name);
		return true;
	}
	bool end_object() { return Close(); }
	bool start_array(size_t /*count*/) { return Open(false); }
	bool end_array() { return Close(); }

	bool parse_error(size_t position, const std::string& /*lastToken*/, const nlohmann::detail::exception& exception)
	{
		// An error already set by Fail is more specific and is kept.
		if (error.empty())
		{
			error = "malformed JSON at byte " + std::to_string(position) + ": " + exception.what();
		}
		return false;
	}

private:
	struct Level
	{
		bool isObject = false;
		std::vector<DocumentValue> items;
		std::vector<DocumentMember> members;
		std::set<std::string> keys;
		std::string pendingKey;
	};

	std::vector<Level> stack;

	bool Fail(std::string text)
	{
		error = std::move(text);
		return false;
	}

	bool Open(bool isObject)
	{
		// Checked before the push: the 128th open container is accepted and the 129th refused.
		if (stack.size() >= static_cast<size_t>(DocumentReader::MaxDepth))
		{
			return Fail("nesting deeper than " + std::to_string(DocumentReader::MaxDepth) + " levels");
		}
		stack.push_back(Level{});
		stack.back().isObject = isObject;
		return true;
	}

	// Takes the level off the stack before calling Put, so that the finished container goes to its
	// parent. For {"a":[1]}, closing the array pops it and adds it to the object under the waiting
	// key a; closing the object then leaves the stack empty and sets result.
	bool Close()
	{
		Level level = std::move(stack.back());
		stack.pop_back();
		return Put(level.isObject ? DocumentValue::Object(std::move(level.members))
		                          : DocumentValue::Array(std::move(level.items)));
	}

	bool Put(DocumentValue value)
	{
		if (stack.empty())
		{
			result = std::move(value);
			return true;
		}
		Level& level = stack.back();
		if (level.isObject)
		{
			level.members.push_back(DocumentMember{std::move(level.pendingKey), std::move(value)});
		}
		else
		{
			level.items.push_back(std::move(value));
		}
		return true;
	}
};

} // namespace

DocumentReadResult DocumentReader::Read(std::string_view text)
{
	if (text.size() > MaxBytes)
	{
		return {std::nullopt, "document of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
		                          std::to_string(MaxBytes)};
	}
	TreeBuilder builder;
	bool parsed = false;
	try
	{
		parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
	}
	catch (const std::exception& exception)
	{
		// Keeps the promise that Read does not throw, also for exceptions that do not come through
		// parse_error.
		return {std::nullopt, std::string("malformed JSON: ") + exception.what()};
	}
	if (!parsed || !builder.result)
	{
		return {std::nullopt, builder.error.empty() ? "malformed JSON" : builder.error};
	}
	return {std::move(builder.result), {}};
}

} // namespace platform::core
