#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Gradient.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3Int.h"
#include "platform/math/Vector4.h"
#include "platform/runtime/Enum.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::core
{

/// Document forms of plain field values. Each returns false with the reason in error and leaves out unchanged.
/// Numbers: JSON numbers within the type's range (integers must be whole). Vectors: arrays of 2, 3 or 4 numbers.
/// Quaternion: Euler angles in degrees [x, y, z]. Color: "#RRGGBB" or "#RRGGBBAA". AnimationCurve: an array of
/// {"time", "value", "inTangent", "outTangent"} keys (tangents optional, 0). Gradient: {"mode": "Blend" | "Fixed",
/// "colorKeys": [{"color", "time"}], "alphaKeys": [{"alpha", "time"}]}, at most 8 keys each, times in 0..1.
bool ReadPlainField(const DocumentValue& value, bool& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, int& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, int64_t& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, uint32_t& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, float& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, double& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, std::string& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, math::Vector2& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, math::Vector3& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, math::Vector4& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, math::Vector2Int& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, math::Vector3Int& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, math::Quaternion& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, math::Color& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, AnimationCurve& out, std::string& error);
bool ReadPlainField(const DocumentValue& value, Gradient& out, std::string& error);

/// An enumeration's value from a whole number within [minimum, maximum].
bool ReadEnumNumber(const DocumentValue& value, int64_t minimum, int64_t maximum, int64_t& out, std::string& error);

/// Reads a JSON object into a registered record (a struct or class registered with its fields): each member sets
/// the field of that name through its converter. An unknown member is an error, or a warning when the context is
/// not strict. Fails when the type is not registered.
bool ReadRecordField(const DocumentValue& value, void* record, runtime::TypeId type, const FieldReadContext& context,
                     std::string& error);
/// Re-points references held in the registered fields of a record.
void RemapRecordFields(void* record, runtime::TypeId type, const ReferenceRemap& remap);

/// How a field of type M is read from a document and re-pointed after a copy (converters are made from these by
/// FieldCodecs::Ensure, defined in ReferenceFieldTraits.h so that every specialisation is visible there). Plain types,
/// enums (a whole number, or for enums described with ZARNOK_DESCRIBE_ENUM also a name or "A, B" flag names) and
/// registered records are handled here; std::vector, resource, configuration-asset and handle fields have their own
/// specialisations (ReferenceFieldTraits.h).
template <class M>
struct FieldTraits
{
	static bool Read(const DocumentValue& value, M& out, const FieldReadContext& context, std::string& error)
	{
		if constexpr (requires { ReadPlainField(value, out, error); })
		{
			return ReadPlainField(value, out, error);
		}
		else if constexpr (std::is_enum_v<M>)
		{
			if constexpr (runtime::DescribedEnum<M>)
			{
				if (value.IsString())
				{
					std::optional<M> parsed = runtime::EnumParse<M>(value.AsString(), false);
					if (!parsed)
					{
						error = "'" + value.AsString() + "' is no value of the enumeration";
						return false;
					}
					out = *parsed;
					return true;
				}
			}
			using Underlying = std::underlying_type_t<M>;
			int64_t number = 0;
			if (!ReadEnumNumber(value, static_cast<int64_t>(std::numeric_limits<Underlying>::min()),
			                    static_cast<int64_t>(std::numeric_limits<Underlying>::max()), number, error))
			{
				return false;
			}
			out = static_cast<M>(number);
			return true;
		}
		else
		{
			static_assert(std::is_class_v<M> && std::is_default_constructible_v<M>,
			              "no document converter for this field type");
			return ReadRecordField(value, &out, runtime::TypeId::Of<M>(), context, error);
		}
	}

	static void Remap(M& field, const ReferenceRemap& remap) requires(std::is_class_v<M> &&
	                                                                  !requires(const DocumentValue& value, M& out,
	                                                                            std::string& error) {
																		  ReadPlainField(value, out, error);
																	  })
	{
		RemapRecordFields(&field, runtime::TypeId::Of<M>(), remap);
	}
};

/// True when fields of type M can hold references that a copy re-points.
template <class M>
concept RemappableField = requires(M& field, const ReferenceRemap& remap)
{
	FieldTraits<M>::Remap(field, remap);
};

/// A list field: a JSON array of the element's form.
template <class E>
struct FieldTraits<std::vector<E>>
{
	static bool Read(const DocumentValue& value, std::vector<E>& out, const FieldReadContext& context,
	                 std::string& error)
	{
		if (!value.IsArray())
		{
			error = std::string("expected an array, found ") + std::string(value.KindName());
			return false;
		}
		std::vector<E> items;
		items.reserve(value.Items().size());
		for (const DocumentValue& item : value.Items())
		{
			E element{};
			if (!FieldTraits<E>::Read(item, element, context, error))
			{
				error = "item " + std::to_string(items.size()) + ": " + error;
				return false;
			}
			items.push_back(std::move(element));
		}
		out = std::move(items);
		return true;
	}

	static void Remap(std::vector<E>& field, const ReferenceRemap& remap) requires RemappableField<E>
	{
		for (E& element : field)
		{
			FieldTraits<E>::Remap(element, remap);
		}
	}
};

} // namespace platform::core
