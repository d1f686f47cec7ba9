/*
 * Implements the JSON tree on nlohmann's ordered_json, which keeps object members in insertion
 * order. A JsonDocument owns the root, while views and nodes are bare pointers to values inside it
 * and must not outlive it. Text comes in through ParseStrict, which adds a depth limit and a ban
 * on repeated members, and goes out through Dump. Accessors check the kind first and throw
 * JsonError through WrongKind, so callers need not know the library's exceptions.
 */
#include "shared_logic/modules/records/JsonValue.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <set>
#include <vector>

namespace Wire
{
namespace
{

using Json = nlohmann::ordered_json;

// The pointer must really point to a Json, since static_cast verifies nothing.
const Json& Get(const void* value)
{
	return *static_cast<const Json*>(value);
}

Json& Get(void* value)
{
	return *static_cast<Json*>(value);
}

[[noreturn]] void WrongKind(std::string_view expected)
{
	throw JsonError("JSON value is not " + std::string(expected));
}

/// Text of `json`; bytes of strings that are not UTF-8 are written as U+FFFD.
std::string Dump(const Json& json, int indent)
{
	// An indent of -1 puts everything on one line; the false argument leaves non-ASCII characters
	// as UTF-8 instead of escaping them.
	return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Json ParseStrict(std::string_view text)
{
	// Member names seen so far, one set per open object; arrays get an empty placeholder to keep depths aligned.
	std::vector<std::set<std::string>> openObjects;
	const auto callback = [&](int depth, Json::parse_event_t event, Json& parsed)
	{
		switch (event)
		{
			case Json::parse_event_t::object_start:
			case Json::parse_event_t::array_start:
				// The outermost container has depth 0, so exactly MaxDepth nested levels are
				// accepted and the next one throws.
				if (depth >= JsonDocument::MaxDepth)
				{
					throw JsonError("JSON nesting deeper than " + std::to_string(JsonDocument::MaxDepth));
				}
				openObjects.emplace_back();
				break;
			case Json::parse_event_t::object_end:
			case Json::parse_event_t::array_end:
				openObjects.pop_back();
				break;
			case Json::parse_event_t::key:
				// Keys occur only inside an object, so back() is the set of the innermost one:
				// {"a":{"a":1}} passes and {"a":1,"a":2} throws. The library alone would accept
				// the repeat and keep one value.
				if (!openObjects.back().insert(parsed.get<std::string>()).second)
				{
					throw JsonError("JSON object repeats the member \"" + parsed.get<std::string>() + "\"");
				}
				break;
			case Json::parse_event_t::value:
				break;
		}
		// Returning true keeps the parsed value; false would drop it from the result.
		return true;
	};
	try
	{
		return Json::parse(text.begin(), text.end(), callback);
	}
	catch (const Json::exception& error)
	{
		throw JsonError(error.what());
	}
}

} // namespace

JsonKind JsonView::Kind() const
{
	switch (Get(value).type())
	{
		case Json::value_t::null:
			return JsonKind::Null;
		case Json::value_t::boolean:
			return JsonKind::Bool;
		case Json::value_t::number_integer:
		// The library stores non-negative literals as unsigned and negative ones as signed; both
		// count as Integer, while 1.0 is Float.
		case Json::value_t::number_unsigned:
			return JsonKind::Integer;
		case Json::value_t::number_float:
			return JsonKind::Float;
		case Json::value_t::string:
			return JsonKind::String;
		case Json::value_t::array:
			return JsonKind::Array;
		case Json::value_t::object:
			return JsonKind::Object;
		default:
			WrongKind("a JSON value");
	}
}

bool JsonView::AsBool() const
{
	if (!Get(value).is_boolean())
	{
		WrongKind("a boolean");
	}
	return Get(value).get<bool>();
}

int64_t JsonView::AsInt64() const
{
	const Json& json = Get(value);
	if (json.is_number_unsigned())
	{
		// 9223372036854775807 passes; one more would not fit int64_t and throws.
		if (json.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
		{
			WrongKind("an integer in the int64 range");
		}
		return static_cast<int64_t>(json.get<uint64_t>());
	}
	if (!json.is_number_integer())
	{
		WrongKind("an integer");
	}
	return json.get<int64_t>();
}

uint64_t JsonView::AsUInt64() const
{
	const Json& json = Get(value);
	if (json.is_number_unsigned())
	{
		return json.get<uint64_t>();
	}
	// A signed value can still be non-negative, for example after SetInt64(5), so the sign is
	// tested rather than the stored type alone.
	if (!json.is_number_integer() || json.get<int64_t>() < 0)
	{
		WrongKind("a non-negative integer");
	}
	return static_cast<uint64_t>(json.get<int64_t>());
}

double JsonView::AsDouble() const
{
	if (!Get(value).is_number())
	{
		WrongKind("a number");
	}
	return Get(value).get<double>();
}

std::string_view JsonView::AsString() const
{
	if (!Get(value).is_string())
	{
		WrongKind("a string");
	}
	// The result points into the stored string and is valid only while that value stays unchanged
	// and alive.
	return Get(value).get_ref<const std::string&>();
}

size_t JsonView::Size() const
{
	const Json& json = Get(value);
	if (!json.is_array() && !json.is_object())
	{
		WrongKind("an array or an object");
	}
	return json.size();
}

JsonView JsonView::Element(size_t index) const
{
	const Json& json = Get(value);
	if (!json.is_array() || index >= json.size())
	{
		WrongKind("an array with element " + std::to_string(index));
	}
	return JsonView(&json[index]);
}

std::string_view JsonView::MemberName(size_t index) const
{
	const Json& json = Get(value);
	if (!json.is_object() || index >= json.size())
	{
		WrongKind("an object with member " + std::to_string(index));
	}
	// std::next steps from the first member because the library's object iterators do not support
	// offsets; the cost grows with index.
	return std::next(json.begin(), static_cast<std::ptrdiff_t>(index)).key();
}

JsonView JsonView::MemberValue(size_t index) const
{
	const Json& json = Get(value);
	if (!json.is_object() || index >= json.size())
	{
		WrongKind("an object with member " + std::to_string(index));
	}
	return JsonView(&*std::next(json.begin(), static_cast<std::ptrdiff_t>(index)));
}

std::optional<JsonView> JsonView::Find(std::string_view name) const
{
	const Json& json = Get(value);
	if (!json.is_object())
	{
		WrongKind("an object");
	}
	const auto found = json.find(std::string(name));
	if (found == json.end())
	{
		return std::nullopt;
	}
	return JsonView(&*found);
}

std::string JsonView::DumpCompact() const
{
	return Dump(Get(value), -1);
}

void JsonNode::SetNull()
{
	Get(value) = nullptr;
}

void JsonNode::SetBool(bool flag)
{
	Get(value) = flag;
}

void JsonNode::SetInt64(int64_t number)
{
	Get(value) = number;
}

void JsonNode::SetUInt64(uint64_t number)
{
	Get(value) = number;
}

void JsonNode::SetFloat(float number)
{
	char digits[32];
	// Takes the shortest digits that identify the float, so 0.1f is stored as 0.1 and not as
	// 0.10000000149011612. One byte is held back for the terminator strtod needs.
	const auto written = std::to_chars(digits, digits + sizeof(digits) - 1, number);
	*written.ptr = '\0';
	Get(value) = std::strtod(digits, nullptr);
}

void JsonNode::SetDouble(double number)
{
	Get(value) = number;
}

void JsonNode::SetString(std::string_view text)
{
	Get(value) = std::string(text);
}

void JsonNode::SetArray()
{
	Get(value) = Json::array();
}

JsonNode JsonNode::Append()
{
	Json& json = Get(value);
	if (!json.is_array())
	{
		WrongKind("an array");
	}
	// Growing the array may reallocate it, which invalidates nodes returned by earlier Append
	// calls; finish each element before appending another.
	json.push_back(nullptr);
	return JsonNode(&json.back());
}

void JsonNode::SetObject()
{
	Get(value) = Json::object();
}

JsonNode JsonNode::AddMember(std::string_view name)
{
	Json& json = Get(value);
	if (!json.is_object())
	{
		WrongKind("an object");
	}
	// Creates a null member, or returns the existing one if the name is already there. Members sit
	// in a vector, so adding one can invalidate nodes of its siblings.
	return JsonNode(&json[std::string(name)]);
}

void JsonNode::SetParsed(std::string_view text)
{
	// Parsing finishes before the assignment, so a JsonError leaves the node as it was. Depth is
	// counted from the root of text, not from this node's place in the tree.
	Get(value) = ParseStrict(text);
}

struct JsonDocument::Impl
{
	Json root;
};

// The root lives on the heap, so moving a document keeps its views and nodes valid. A moved-from
// document has no Impl, and must be assigned a new one before Root, View or a dump is called.
JsonDocument::JsonDocument() : impl(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::Parse(std::string_view text)
{
	JsonDocument document;
	document.impl->root = ParseStrict(text);
	return document;
}

JsonNode JsonDocument::Root()
{
	return JsonNode(&impl->root);
}

JsonView JsonDocument::View() const
{
	return JsonView(&impl->root);
}

std::string JsonDocument::DumpIndented() const
{
	return Dump(impl->root, 2);
}

std::string JsonDocument::DumpCompact() const
{
	return Dump(impl->root, -1);
}

} // namespace Wire
