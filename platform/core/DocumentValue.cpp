/*
 * Holds one JSON value in a variant and gives typed access that never throws on a kind mismatch.
 * The static makers fill the variant, the As..., Items and Members readers fall back to a default
 * for other kinds, and Find and Set treat an object as a list of members in document order.
 * Readers can therefore chain lookups without checking each kind, but must test the kind where a
 * default and a real value differ.
 */
#include "platform/core/DocumentValue.h"

#include <utility>

namespace platform::core
{

namespace
{

// Fallbacks returned by reference when the kind does not match, so they must outlive every value
// and stay unmodified.
const std::string EmptyText;
const std::vector<DocumentValue> EmptyItems;
const std::vector<DocumentMember> EmptyMembers;

} // namespace

// The special members are defaulted here because the variant holds a vector of DocumentMember,
// which the header only completes after this class.
DocumentValue::DocumentValue() = default;
DocumentValue::~DocumentValue() = default;
DocumentValue::DocumentValue(const DocumentValue& other) = default;
DocumentValue::DocumentValue(DocumentValue&& other) noexcept = default;
DocumentValue& DocumentValue::operator=(const DocumentValue& other) = default;
DocumentValue& DocumentValue::operator=(DocumentValue&& other) noexcept = default;

DocumentValue::DocumentValue(Storage value) : storage(std::move(value)) {}

DocumentValue DocumentValue::Bool(bool value)
{
	return DocumentValue(Storage(std::in_place_type<bool>, value));
}

DocumentValue DocumentValue::Integer(int64_t value)
{
	return DocumentValue(Storage(std::in_place_type<int64_t>, value));
}

DocumentValue DocumentValue::Float(double value)
{
	return DocumentValue(Storage(std::in_place_type<double>, value));
}

DocumentValue DocumentValue::String(std::string value)
{
	return DocumentValue(Storage(std::in_place_type<std::string>, std::move(value)));
}

DocumentValue DocumentValue::Array(std::vector<DocumentValue> items)
{
	return DocumentValue(Storage(std::in_place_type<std::vector<DocumentValue>>, std::move(items)));
}

DocumentValue DocumentValue::Object(std::vector<DocumentMember> members)
{
	return DocumentValue(Storage(std::in_place_type<std::vector<DocumentMember>>, std::move(members)));
}

DocumentValue::Kind DocumentValue::GetKind() const
{
	// Kind must list its enumerators in the order of the Storage alternatives: int64_t is
	// alternative 2 and Kind::Integer is 2. Reordering one without the other mislabels values.
	return static_cast<Kind>(storage.index());
}

std::string_view DocumentValue::KindName() const
{
	switch (GetKind())
	{
		case Kind::Null:
			return "null";
		case Kind::Bool:
			return "bool";
		case Kind::Integer:
			return "integer";
		case Kind::Float:
			return "number";
		case Kind::String:
			return "string";
		case Kind::Array:
			return "array";
		case Kind::Object:
			return "object";
	}
	return "null";
}

bool DocumentValue::AsBool() const
{
	const bool* value = std::get_if<bool>(&storage);
	return value != nullptr && *value;
}

int64_t DocumentValue::AsInteger() const
{
	const int64_t* value = std::get_if<int64_t>(&storage);
	return value != nullptr ? *value : 0;
}

double DocumentValue::AsNumber() const
{
	// Integers are accepted too, so 3 reads as 3.0; magnitudes above 2^53 may round.
	if (const int64_t* integer = std::get_if<int64_t>(&storage))
	{
		return static_cast<double>(*integer);
	}
	const double* value = std::get_if<double>(&storage);
	return value != nullptr ? *value : 0.0;
}

const std::string& DocumentValue::AsString() const
{
	const std::string* value = std::get_if<std::string>(&storage);
	return value != nullptr ? *value : EmptyText;
}

const std::vector<DocumentValue>& DocumentValue::Items() const
{
	const auto* items = std::get_if<std::vector<DocumentValue>>(&storage);
	return items != nullptr ? *items : EmptyItems;
}

const std::vector<DocumentMember>& DocumentValue::Members() const
{
	const auto* members = std::get_if<std::vector<DocumentMember>>(&storage);
	return members != nullptr ? *members : EmptyMembers;
}

std::vector<DocumentValue>* DocumentValue::MutableItems()
{
	return std::get_if<std::vector<DocumentValue>>(&storage);
}

std::vector<DocumentMember>* DocumentValue::MutableMembers()
{
	return std::get_if<std::vector<DocumentMember>>(&storage);
}

const DocumentValue* DocumentValue::Find(std::string_view key) const
{
	// A linear scan: with duplicate keys the first one wins. The returned pointer refers into the
	// member vector, so appending a member can invalidate it.
	for (const DocumentMember& member : Members())
	{
		if (member.key == key)
		{
			return &member.value;
		}
	}
	return nullptr;
}

void DocumentValue::Set(std::string key, DocumentValue value)
{
	auto* members = std::get_if<std::vector<DocumentMember>>(&storage);
	if (members == nullptr)
	{
		// The emplace discards whatever the value held before, array items included.
		members = &storage.emplace<std::vector<DocumentMember>>();
	}
	for (DocumentMember& member : *members)
	{
		if (member.key == key)
		{
			member.value = std::move(value);
			return;
		}
	}
	members->push_back(DocumentMember{std::move(key), std::move(value)});
}

} // namespace platform::core
