/*
 * Turns document values into typed C++ fields and keeps the table of converters by field type. The
 * ReadPlainField overloads check kind and range before storing a value, ReadRecordField matches an
 * object's members to registered fields and hands each to its converter, and the Referenced
 * functions turn resolved references into document indices. Failures return false or -1 with a
 * reason in error, which outer readers prefix with the key or field name. RemapRecordFields walks
 * the same registered fields to re-point references after a copy.
 */
#include "platform/core/FieldTraits.h"

#include "platform/core/ComponentTypes.h"
#include "platform/core/ObjectDocument.h"
#include "platform/core/ReferenceFieldTraits.h"
#include "platform/core/ResourcePath.h"
#include "platform/core/internal/ValueReading.h"
#include "platform/runtime/TypeRegistry.h"

#include <cmath>
#include <map>
#include <memory>

namespace platform::core
{

namespace
{

using internal::Expected;
using internal::Quoted;

// A function-local static is built on first use, so registration from another file's static
// initialiser finds it ready. Each codec has its own allocation, so pointers handed out stay valid
// as the table grows.
std::map<runtime::TypeId, std::unique_ptr<FieldCodec>>& Codecs()
{
	static std::map<runtime::TypeId, std::unique_ptr<FieldCodec>> codecs;
	return codecs;
}

// Returns false so that callers can report and leave in one statement.
bool Fail(std::string& error, std::string text)
{
	error = std::move(text);
	return false;
}

// Both bounds are inclusive. A Float value is refused even when it is whole, and out is untouched
// on failure.
bool ReadWhole(const DocumentValue& value, int64_t minimum, int64_t maximum, int64_t& out, std::string& error)
{
	if (!value.IsInteger() || value.AsInteger() < minimum || value.AsInteger() > maximum)
	{
		return Fail(error,
		            Expected("a whole number in " + std::to_string(minimum) + ".." + std::to_string(maximum), value));
	}
	out = value.AsInteger();
	return true;
}

template <class Vector, size_t Count>
bool ReadFloatVector(const DocumentValue& value, Vector& out, std::string& error)
{
	float read[Count] = {};
	if (!internal::ReadFloats(value, read, Count))
	{
		return Fail(error, Expected("an array of " + std::to_string(Count) + " numbers", value));
	}
	// Copied only after every number was read, so a bad element leaves out as it was.
	for (size_t i = 0; i < Count; ++i)
	{
		out[static_cast<int>(i)] = read[i];
	}
	return true;
}

// An object member read as a float; absent members keep fallback.
bool ReadMemberFloat(const DocumentValue& object, std::string_view key, float fallback, float& out, std::string& error)
{
	const DocumentValue* member = object.Find(key);
	if (member == nullptr)
	{
		out = fallback;
		return true;
	}
	if (!internal::ReadFloat(*member, out))
	{
		// The key is put in front so that the message tells which member of the object was wrong.
		return Fail(error, std::string("\"").append(key).append("\": ") + Expected("a number", *member));
	}
	return true;
}

// Members is empty for anything but an object, so a non-object passes here; callers test IsObject
// first. Missing keys are not reported either, only unexpected ones.
bool HasOnlyKeys(const DocumentValue& object, std::initializer_list<std::string_view> keys, std::string& error)
{
	for (const DocumentMember& member : object.Members())
	{
		bool known = false;
		for (std::string_view key : keys)
		{
			known = known || member.key == key;
		}
		if (!known)
		{
			return Fail(error, "unknown key '" + member.key + "'");
		}
	}
	return true;
}

bool ReadKeyTime(const DocumentValue& key, float& time, std::string& error)
{
	if (!ReadMemberFloat(key, "time", 0.0f, time, error))
	{
		return false;
	}
	// Written as a negated range test so that NaN fails too; both 0 and 1 are accepted.
	if (!(time >= 0.0f && time <= 1.0f))
	{
		return Fail(error, "\"time\" must be within 0..1");
	}
	return true;
}

bool ReadColorKeys(const DocumentValue& list, std::vector<GradientColorKey>& keys, std::string& error)
{
	for (const DocumentValue& key : list.Items())
	{
		GradientColorKey read;
		// Find gives nullptr for a non-object, so looking up before the IsObject test is fine.
		const DocumentValue* color = key.Find("color");
		// The colour is required, while an absent time becomes 0. The order matters for messages:
		// an unknown key is reported ahead of a missing colour.
		if (!key.IsObject() || !HasOnlyKeys(key, {"color", "time"}, error) || color == nullptr ||
		    !ReadPlainField(*color, read.color, error) || !ReadKeyTime(key, read.time, error))
		{
			// Only good keys are appended, so the list size is the index of the failing one: after
			// two good keys the message says key 2. An error still empty means no inner reader
			// spoke, because the entry was not an object or had no colour; this relies on error
			// being empty on entry.
			return Fail(error, "colour key " + std::to_string(keys.size()) + ": " +
			                       (error.empty() ? "expected {\"color\", \"time\"}" : error));
		}
		keys.push_back(read);
	}
	return true;
}

bool ReadAlphaKeys(const DocumentValue& list, std::vector<GradientAlphaKey>& keys, std::string& error)
{
	for (const DocumentValue& key : list.Items())
	{
		GradientAlphaKey read;
		// Both members are optional: {} gives alpha 1 at time 0.
		if (!key.IsObject() || !HasOnlyKeys(key, {"alpha", "time"}, error) ||
		    !ReadMemberFloat(key, "alpha", 1.0f, read.alpha, error) || !ReadKeyTime(key, read.time, error))
		{
			return Fail(error, "alpha key " + std::to_string(keys.size()) + ": " +
			                       (error.empty() ? "expected {\"alpha\", \"time\"}" : error));
		}
		keys.push_back(read);
	}
	return true;
}

} // namespace

const FieldCodec* FieldCodecs::Find(runtime::TypeId type)
{
	auto found = Codecs().find(type);
	return found != Codecs().end() ? found->second.get() : nullptr;
}

const FieldCodec& FieldCodecs::Add(runtime::TypeId type, const FieldCodec& codec)
{
	// Indexing inserts an empty pointer for a new type, which the null test then fills. A type
	// added twice keeps its first codec, so references returned earlier stay valid.
	std::unique_ptr<FieldCodec>& stored = Codecs()[type];
	if (stored == nullptr)
	{
		stored = std::make_unique<FieldCodec>(codec);
	}
	return *stored;
}

bool ReadPlainField(const DocumentValue& value, bool& out, std::string& error)
{
	// Numbers are not taken as booleans: 0 and 1 are refused.
	if (!value.IsBool())
	{
		return Fail(error, Expected("true or false", value));
	}
	out = value.AsBool();
	return true;
}

bool ReadPlainField(const DocumentValue& value, int& out, std::string& error)
{
	int64_t read = 0;
	// Checked in 64 bits before narrowing, so 2147483648 is refused instead of wrapping to a
	// negative int.
	if (!ReadWhole(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), read, error))
	{
		return false;
	}
	out = static_cast<int>(read);
	return true;
}

bool ReadPlainField(const DocumentValue& value, int64_t& out, std::string& error)
{
	// The bounds cover the whole type, so only the kind test can fail.
	return ReadWhole(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), out, error);
}

bool ReadPlainField(const DocumentValue& value, uint32_t& out, std::string& error)
{
	int64_t read = 0;
	// The unsigned range fits in int64_t, so 4294967295 is accepted and -1 is refused before the
	// cast.
	if (!ReadWhole(value, 0, std::numeric_limits<uint32_t>::max(), read, error))
	{
		return false;
	}
	out = static_cast<uint32_t>(read);
	return true;
}

bool ReadPlainField(const DocumentValue& value, float& out, std::string& error)
{
	if (!internal::ReadFloat(value, out))
	{
		return Fail(error, Expected("a number within float range", value));
	}
	return true;
}

bool ReadPlainField(const DocumentValue& value, double& out, std::string& error)
{
	// Integers count as numbers here, so 2 is accepted and stored as 2.0.
	if (!value.IsNumber())
	{
		return Fail(error, Expected("a number", value));
	}
	out = value.AsNumber();
	return true;
}

bool ReadPlainField(const DocumentValue& value, std::string& out, std::string& error)
{
	if (!value.IsString())
	{
		return Fail(error, Expected("a string", value));
	}
	out = value.AsString();
	return true;
}

bool ReadPlainField(const DocumentValue& value, math::Vector2& out, std::string& error)
{
	return ReadFloatVector<math::Vector2, 2>(value, out, error);
}

bool ReadPlainField(const DocumentValue& value, math::Vector3& out, std::string& error)
{
	return ReadFloatVector<math::Vector3, 3>(value, out, error);
}

bool ReadPlainField(const DocumentValue& value, math::Vector4& out, std::string& error)
{
	return ReadFloatVector<math::Vector4, 4>(value, out, error);
}

bool ReadPlainField(const DocumentValue& value, math::Vector2Int& out, std::string& error)
{
	const auto& items = value.Items();
	int64_t x = 0;
	int64_t y = 0;
	constexpr int64_t Low = std::numeric_limits<int>::min();
	constexpr int64_t High = std::numeric_limits<int>::max();
	// The size test must come before the indexing, since Items is empty for a non-array. An
	// element's own error is replaced below by one about the whole array.
	if (!value.IsArray() || items.size() != 2 || !ReadWhole(items[0], Low, High, x, error) ||
	    !ReadWhole(items[1], Low, High, y, error))
	{
		return Fail(error, Expected("an array of 2 whole numbers", value));
	}
	out = math::Vector2Int(static_cast<int>(x), static_cast<int>(y));
	return true;
}

bool ReadPlainField(const DocumentValue& value, math::Vector3Int& out, std::string& error)
{
	const auto& items = value.Items();
	int64_t xyz[3] = {};
	constexpr int64_t Low = std::numeric_limits<int>::min();
	constexpr int64_t High = std::numeric_limits<int>::max();
	// As for two numbers, the size test guards the three element reads, and out is assigned only
	// when all of them succeed.
	if (!value.IsArray() || items.size() != 3 || !ReadWhole(items[0], Low, High, xyz[0], error) ||
	    !ReadWhole(items[1], Low, High, xyz[1], error) || !ReadWhole(items[2], Low, High, xyz[2], error))
	{
		return Fail(error, Expected("an array of 3 whole numbers", value));
	}
	out = math::Vector3Int(static_cast<int>(xyz[0]), static_cast<int>(xyz[1]), static_cast<int>(xyz[2]));
	return true;
}

bool ReadPlainField(const DocumentValue& value, math::Quaternion& out, std::string& error)
{
	// Documents hold a rotation as three angles in degrees, not as quaternion components.
	float euler[3] = {};
	if (!internal::ReadFloats(value, euler, 3))
	{
		return Fail(error, Expected("Euler angles in degrees, an array of 3 numbers", value));
	}
	out = math::Quaternion::Euler(euler[0], euler[1], euler[2]);
	return true;
}

bool ReadPlainField(const DocumentValue& value, math::Color& out, std::string& error)
{
	const std::string& text = value.AsString();
	std::optional<math::Color> color;
	// The '#' is required and removed before parsing, so "#FF8000" reaches FromHex as "FF8000".
	// The empty test protects front().
	if (value.IsString() && !text.empty() && text.front() == '#')
	{
		color = math::Color::FromHex(std::string_view(text).substr(1));
	}
	if (!color)
	{
		// A string is quoted back because its kind was right and its text was not; other kinds get
		// the general message.
		return Fail(error, value.IsString() ? "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\""
		                                    : Expected("a colour \"#RRGGBBAA\"", value));
	}
	out = *color;
	return true;
}

bool ReadPlainField(const DocumentValue& value, AnimationCurve& out, std::string& error)
{
	if (!value.IsArray())
	{
		return Fail(error, Expected("an array of curve keys", value));
	}
	std::vector<Keyframe> keys;
	for (const DocumentValue& key : value.Items())
	{
		Keyframe read;
		// Every member is optional and defaults to 0, so {} is a key with value 0 at time 0.
		// Unlike gradient keys, the time is not limited to 0..1.
		if (!key.IsObject() || !HasOnlyKeys(key, {"time", "value", "inTangent", "outTangent"}, error) ||
		    !ReadMemberFloat(key, "time", 0.0f, read.time, error) ||
		    !ReadMemberFloat(key, "value", 0.0f, read.value, error) ||
		    !ReadMemberFloat(key, "inTangent", 0.0f, read.inTangent, error) ||
		    !ReadMemberFloat(key, "outTangent", 0.0f, read.outTangent, error))
		{
			return Fail(error, "curve key " + std::to_string(keys.size()) + ": " +
			                       (error.empty() ? Expected("an object", key) : error));
		}
		keys.push_back(read);
	}
	// Keys are handed over in document order, and out changes only once the whole list has been
	// read.
	out = AnimationCurve(std::move(keys));
	return true;
}

bool ReadPlainField(const DocumentValue& value, Gradient& out, std::string& error)
{
	if (!value.IsObject() || !HasOnlyKeys(value, {"mode", "colorKeys", "alphaKeys"}, error))
	{
		return Fail(error, "gradient: " + (error.empty() ? Expected("an object", value) : error));
	}
	// An absent mode means Blend. A mode that is not a string matches neither name and is refused.
	GradientMode mode = GradientMode::Blend;
	if (const DocumentValue* modeName = value.Find("mode"))
	{
		if (modeName->AsString() == "Fixed")
		{
			mode = GradientMode::Fixed;
		}
		else if (modeName->AsString() != "Blend")
		{
			return Fail(error, "gradient: \"mode\" is \"Blend\" or \"Fixed\"");
		}
	}
	std::vector<GradientColorKey> colorKeys;
	std::vector<GradientAlphaKey> alphaKeys;
	const DocumentValue* colors = value.Find("colorKeys");
	const DocumentValue* alphas = value.Find("alphaKeys");
	// Both lists are checked for kind and length before any key is read. An absent list is allowed
	// and stays empty. The message spells out the limit, so it must change along with MaximumKeys.
	for (const DocumentValue* list : {colors, alphas})
	{
		if (list != nullptr && (!list->IsArray() || list->Items().size() > Gradient::MaximumKeys))
		{
			return Fail(error, "gradient: " + Expected("at most 8 keys in an array", *list));
		}
	}
	if ((colors != nullptr && !ReadColorKeys(*colors, colorKeys, error)) ||
	    (alphas != nullptr && !ReadAlphaKeys(*alphas, alphaKeys, error)))
	{
		return Fail(error, "gradient: " + error);
	}
	out = Gradient(std::move(colorKeys), std::move(alphaKeys), mode);
	return true;
}

// The caller supplies the enum's bounds; a number between them is accepted without checking that
// an enumerator has that value.
bool ReadEnumNumber(const DocumentValue& value, int64_t minimum, int64_t maximum, int64_t& out, std::string& error)
{
	return ReadWhole(value, minimum, maximum, out, error);
}

bool ReadRecordField(const DocumentValue& value, void* record, runtime::TypeId type, const FieldReadContext& context,
                     std::string& error)
{
	const runtime::TypeInfo* info = runtime::TypeRegistry::FindById(type);
	if (info == nullptr)
	{
		return Fail(error, "type '" + std::string(type.CompilerName()) + "' is not a registered record");
	}
	if (!value.IsObject())
	{
		return Fail(error, Expected("an object of " + info->ShortName() + " fields", value));
	}
	// Inherited fields are included. The list is kept in a local because bound points into it
	// until the member has been read.
	std::vector<runtime::BoundField> fields = info->FieldsWithBases();
	for (const DocumentMember& member : value.Members())
	{
		const runtime::BoundField* bound = nullptr;
		for (const runtime::BoundField& candidate : fields)
		{
			// A field without the Serializable mark is treated like one that does not exist, so a
			// document cannot set it.
			if (candidate.Field->Name() == member.key && candidate.Field->Has(runtime::FieldMarks::Serializable))
			{
				bound = &candidate;
				break;
			}
		}
		if (bound == nullptr)
		{
			std::string text = info->ShortName() + " has no field '" + member.key + "'";
			// Strict reading stops at the first unknown member; otherwise it is warned about and
			// skipped while the rest is still read.
			if (context.StrictFields())
			{
				return Fail(error, text);
			}
			context.Warning(text);
			continue;
		}
		// Converters exist only for types added to the table, so a registered field can still lack
		// one; that is an error in both modes.
		const FieldCodec* codec = FieldCodecs::Find(bound->Field->Type());
		if (codec == nullptr)
		{
			return Fail(error, "field '" + member.key + "' has a type without a document converter");
		}
		if (!codec->Read(member.value, bound->Address(record), context, error))
		{
			// When the member is itself a record read by this function, the prefixes stack into a
			// path, as in "field 'a': field 'b': ...".
			return Fail(error, "field '" + member.key + "': " + error);
		}
	}
	return true;
}

int ReferencedObject(const DocumentValue& value, const ObjectDocument& document, std::string& error)
{
	std::optional<ResolvedReference> reference = ResolvedReference::Of(value);
	// The index is checked against this document, so with the empty document of a configuration
	// asset every reference fails. If "ref" is present, the value was meant as a reference and the
	// message speaks of the context; otherwise it speaks of the shape.
	if (!reference || reference->object < 0 || static_cast<size_t>(reference->object) >= document.objects.size())
	{
		Fail(error, value.Find("ref") != nullptr ? "object references only work inside scene and template documents"
		                                         : Expected("an object reference {\"ref\": path}", value));
		return -1;
	}
	// Refused rather than ignored, because such a value names a component while the field wants
	// the whole object.
	if (value.Find("component") != nullptr)
	{
		Fail(error, "a reference to an object takes no \"component\"");
		return -1;
	}
	return reference->object;
}

// Finds the component index a reference means on its target, or -1 with a reason. An index already
// in the reference must fit the wanted type; without one, the first fitting component is taken.
int ReferencedComponent(const DocumentValue& value, const ObjectDocument& document, runtime::TypeId wanted,
                        std::string_view wantedName, std::string& error)
{
	std::optional<ResolvedReference> reference = ResolvedReference::Of(value);
	if (!reference || reference->object < 0 || static_cast<size_t>(reference->object) >= document.objects.size())
	{
		Fail(error, value.Find("ref") != nullptr ? "component references only work inside scene and template documents"
		                                         : Expected("a component reference {\"ref\": path}", value));
		return -1;
	}
	const runtime::TypeInfo* wantedInfo = runtime::TypeRegistry::FindById(wanted);
	// A wanted type that is not registered has no short name, so messages use the name the caller
	// passed.
	std::string name = wantedInfo != nullptr ? wantedInfo->ShortName() : std::string(wantedName);
	const DocumentObject& target = document.objects[static_cast<size_t>(reference->object)];
	// Assignability rather than equality, so a field of a base type accepts a derived component.
	// An entry whose type is not registered never matches.
	auto matches = [&](size_t index)
	{
		const ComponentType* type = ComponentTypes::Find(target.components[index].type);
		return type != nullptr && type->Info->IsAssignableTo(wanted);
	};
	// A component chosen explicitly is never swapped for another: if it does not fit, the read
	// fails even when a sibling would.
	if (reference->component >= 0)
	{
		size_t index = static_cast<size_t>(reference->component);
		if (index >= target.components.size() || !matches(index))
		{
			Fail(error, "the referenced component of " + Quoted(target.path) + " is not a " + name);
			return -1;
		}
		return reference->component;
	}
	// List order decides: if entries 1 and 2 both fit, the result is 1.
	for (size_t index = 0; index < target.components.size(); ++index)
	{
		if (matches(index))
		{
			return static_cast<int>(index);
		}
	}
	Fail(error, "object " + Quoted(target.path) + " has no " + name + " component");
	return -1;
}

bool ReadResourcePath(const DocumentValue& value, std::string_view key, std::string& path, std::string& error)
{
	const DocumentValue* member = value.Find(key);
	// The object must hold this key and nothing else, so a stray second member is refused instead
	// of being ignored.
	if (member == nullptr || value.Members().size() != 1 || !member->IsString() ||
	    !ResourcePath::IsSafe(member->AsString()))
	{
		return Fail(error, Expected("{\"" + std::string(key) + "\": resource path}", value));
	}
	path = member->AsString();
	return true;
}

void RemapRecordFields(void* record, runtime::TypeId type, const ReferenceRemap& remap)
{
	const runtime::TypeInfo* info = runtime::TypeRegistry::FindById(type);
	if (info == nullptr)
	{
		return;
	}
	// Goes through every registered field, not just the serialisable ones that reading accepts, so
	// references in unmarked fields are re-pointed as well.
	for (const runtime::BoundField& bound : info->FieldsWithBases())
	{
		const FieldCodec* codec = FieldCodecs::Find(bound.Field->Type());
		// A null Remap means the type holds no references; a type without a converter is left as
		// it is.
		if (codec != nullptr && codec->Remap != nullptr)
		{
			codec->Remap(bound.Address(record), remap);
		}
	}
}

} // namespace platform::core
