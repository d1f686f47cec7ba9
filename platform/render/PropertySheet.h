#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render
{

class Texture;

/// Kind of value a shader property holds.
enum class PropertyType : std::uint8_t
{
	Float,
	Int,
	Vector,
	Texture,
};

/// One property value. Colours are stored as vectors (r, g, b, a).
struct PropertyValue
{
	int id = 0;
	PropertyType type = PropertyType::Float;
	math::Vector4 vector;
	int integer = 0;
	std::shared_ptr<const Texture> texture;
};

/// Shader property values by property id (Shader::PropertyToID), kept in id order so that iteration is
/// deterministic. Used by materials, per-draw property blocks and the global shader values.
class PropertySheet
{
public:
	void SetFloat(int id, float value);
	void SetInt(int id, int value);
	void SetVector(int id, math::Vector4 value);
	void SetColor(int id, math::Color value) { SetVector(id, {value.r, value.g, value.b, value.a}); }
	/// nullptr stores an empty texture slot (the property exists and samples nothing).
	void SetTexture(int id, std::shared_ptr<const Texture> texture);

	/// The value as a float (an int property converts); none when unset or a vector or texture.
	std::optional<float> Float(int id) const;
	/// The value as an int (a float property truncates); none when unset or a vector or texture.
	std::optional<int> Int(int id) const;
	/// The vector or colour; none when unset or another kind.
	std::optional<math::Vector4> Vector(int id) const;
	std::optional<math::Color> Color(int id) const;
	/// The texture; nullptr when unset, empty or another kind.
	std::shared_ptr<const Texture> TextureValue(int id) const;

	/// The stored entry, nullptr when unset.
	const PropertyValue* Find(int id) const;
	bool Has(int id) const { return Find(id) != nullptr; }
	/// Every value in ascending id order.
	std::span<const PropertyValue> Values() const { return values; }
	bool Empty() const { return values.empty(); }
	void Clear() { values.clear(); }

private:
	PropertyValue& Slot(int id, PropertyType type);

	std::vector<PropertyValue> values; // sorted by id
};

/// A set of shader keywords, kept sorted.
class KeywordSet
{
public:
	void Enable(std::string_view keyword);
	void Disable(std::string_view keyword);
	bool IsEnabled(std::string_view keyword) const;
	/// Every enabled keyword in ordinal order.
	std::span<const std::string> Keywords() const { return keywords; }

private:
	std::vector<std::string> keywords;
};

} // namespace platform::render
