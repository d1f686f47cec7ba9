#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Wire
{

/// A JSON text that cannot be read, or a JSON value of the wrong shape for its target.
class JsonError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

enum class JsonKind : uint8_t
{
	Null,
	Bool,
	Integer, ///< a number without fraction or exponent (signed or unsigned)
	Float,
	String,
	Array,
	Object,
};

/// A read-only view of one value inside a JsonDocument; valid while the document lives and is not changed.
/// Accessors of the wrong kind throw JsonError naming the expected kind.
class JsonView
{
public:
	JsonKind Kind() const;
	bool IsNull() const { return Kind() == JsonKind::Null; }

	bool AsBool() const;
	/// An integer in the int64 range.
	int64_t AsInt64() const;
	/// A non-negative integer.
	uint64_t AsUInt64() const;
	/// Any number.
	double AsDouble() const;
	std::string_view AsString() const;

	/// Elements of an array, or members of an object.
	size_t Size() const;
	/// Element `index` of an array (index < Size()).
	JsonView Element(size_t index) const;
	/// Name of member `index` of an object, in document order.
	std::string_view MemberName(size_t index) const;
	/// Value of member `index` of an object.
	JsonView MemberValue(size_t index) const;
	/// The member named exactly `name`, if the object has one.
	std::optional<JsonView> Find(std::string_view name) const;

	/// The value as compact JSON text (no whitespace).
	std::string DumpCompact() const;

private:
	friend class JsonDocument;
	friend class JsonNode;
	explicit JsonView(const void* jsonValue) : value(jsonValue) {}

	const void* value;
};

/// A writable handle to one value inside a JsonDocument. Handles returned by Append and AddMember stay valid until
/// the next Append or AddMember on the same parent: fill each child before adding the next.
class JsonNode
{
public:
	void SetNull();
	void SetBool(bool flag);
	void SetInt64(int64_t number);
	void SetUInt64(uint64_t number);
	/// The double with the float's shortest round-trip digits (0.1f is written 0.1).
	void SetFloat(float number);
	void SetDouble(double number);
	void SetString(std::string_view text);
	/// Makes the value an empty array.
	void SetArray();
	/// Appends a null element to the array and returns it.
	JsonNode Append();
	/// Makes the value an empty object.
	void SetObject();
	/// Appends a member (null) to the object and returns it; names are not checked for repeats.
	JsonNode AddMember(std::string_view name);
	/// Replaces the value with the parsed JSON text (same rules as JsonDocument::Parse).
	void SetParsed(std::string_view text);

private:
	friend class JsonDocument;
	explicit JsonNode(void* jsonValue) : value(jsonValue) {}

	void* value;
};

/// Owns one JSON value (null when new). Object members keep their insertion order.
class JsonDocument
{
public:
	/// Deepest nesting of arrays and objects that Parse accepts.
	static constexpr int MaxDepth = 128;

	JsonDocument();
	~JsonDocument();
	JsonDocument(JsonDocument&&) noexcept;
	JsonDocument& operator=(JsonDocument&&) noexcept;

	/// Parses a whole JSON text. Throws JsonError for malformed text, trailing content, an object that repeats a
	/// member name, or nesting deeper than MaxDepth.
	static JsonDocument Parse(std::string_view text);

	JsonNode Root();
	JsonView View() const;

	/// Indented text (two spaces, "\n" line breaks, `"name": value`), as the text serializer writes it.
	std::string DumpIndented() const;
	/// Compact text without whitespace.
	std::string DumpCompact() const;

private:
	struct Impl;
	std::unique_ptr<Impl> impl;
};

} // namespace Wire
