#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::core
{

struct DocumentMember;

/// One value of a JSON document (scene, template, configuration asset) as our loaders and field converters see it.
/// Objects keep their members in document order; integers that fit int64 stay integers, every other number is a
/// double.
class DocumentValue
{
public:
	enum class Kind
	{
		Null,
		Bool,
		Integer,
		Float,
		String,
		Array,
		Object
	};

	/// A null value.
	DocumentValue();
	~DocumentValue();
	DocumentValue(const DocumentValue& other);
	DocumentValue(DocumentValue&& other) noexcept;
	DocumentValue& operator=(const DocumentValue& other);
	DocumentValue& operator=(DocumentValue&& other) noexcept;

	static DocumentValue Bool(bool value);
	static DocumentValue Integer(int64_t value);
	static DocumentValue Float(double value);
	static DocumentValue String(std::string value);
	static DocumentValue Array(std::vector<DocumentValue> items);
	static DocumentValue Object(std::vector<DocumentMember> members);

	Kind GetKind() const;
	bool IsNull() const { return GetKind() == Kind::Null; }
	bool IsBool() const { return GetKind() == Kind::Bool; }
	bool IsInteger() const { return GetKind() == Kind::Integer; }
	/// True for integers and floats.
	bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Float; }
	bool IsString() const { return GetKind() == Kind::String; }
	bool IsArray() const { return GetKind() == Kind::Array; }
	bool IsObject() const { return GetKind() == Kind::Object; }

	/// The JSON word for the kind ("null", "bool", "integer", "number", "string", "array", "object"), for errors.
	std::string_view KindName() const;

	/// The value; false for any other kind.
	bool AsBool() const;
	/// The value; 0 for any other kind (a float is not truncated here: check IsInteger first).
	int64_t AsInteger() const;
	/// The value of an integer or float; 0 for any other kind.
	double AsNumber() const;
	/// The text; an empty string for any other kind.
	const std::string& AsString() const;
	/// Items of an array; empty for any other kind.
	const std::vector<DocumentValue>& Items() const;
	/// Members of an object in document order; empty for any other kind.
	const std::vector<DocumentMember>& Members() const;

	/// Items of an array for editing; nullptr for any other kind.
	std::vector<DocumentValue>* MutableItems();
	/// Members of an object for editing; nullptr for any other kind.
	std::vector<DocumentMember>* MutableMembers();

	/// The member of an object with this key (keys compare ordinally); nullptr when absent or not an object.
	const DocumentValue* Find(std::string_view key) const;
	/// Sets a member of an object: replaces it in place when the key exists, else appends it. A non-object becomes an
	/// empty object first.
	void Set(std::string key, DocumentValue value);

private:
	using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<DocumentValue>,
	                             std::vector<DocumentMember>>;
	explicit DocumentValue(Storage storage);

	Storage storage;
};

/// One key and value of a document object.
struct DocumentMember
{
	std::string key;
	DocumentValue value;
};

} // namespace platform::core
