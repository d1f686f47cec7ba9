/*
 * Stores shader property values and keywords in sorted vectors searched by bisection. Setters go
 * through Slot, which finds or creates the entry for an id and gives it the requested type;
 * getters go through Find and check the type before reading. Float and Int convert between each
 * other, while vectors and textures must match exactly. Inserting can move entries, so a pointer
 * from Find or a span from Values must not be held across a setter call.
 */
#include "platform/render/PropertySheet.h"

#include <algorithm>

namespace platform::render
{

void PropertySheet::SetFloat(int id, float value)
{
	// A float lives in the x component of the vector, which is where Float and Int read it back.
	Slot(id, PropertyType::Float).vector.x = value;
}

void PropertySheet::SetInt(int id, int value)
{
	Slot(id, PropertyType::Int).integer = value;
}

void PropertySheet::SetVector(int id, math::Vector4 value)
{
	Slot(id, PropertyType::Vector).vector = value;
}

void PropertySheet::SetTexture(int id, std::shared_ptr<const Texture> texture)
{
	Slot(id, PropertyType::Texture).texture = std::move(texture);
}

std::optional<float> PropertySheet::Float(int id) const
{
	const PropertyValue* value = Find(id);
	if (value == nullptr)
	{
		return std::nullopt;
	}
	switch (value->type)
	{
		case PropertyType::Float:
			return value->vector.x;
		case PropertyType::Int:
			// Large ints lose precision here: 16777217 comes back as 16777216.
			return static_cast<float>(value->integer);
		default:
			return std::nullopt;
	}
}

std::optional<int> PropertySheet::Int(int id) const
{
	const PropertyValue* value = Find(id);
	if (value == nullptr)
	{
		return std::nullopt;
	}
	switch (value->type)
	{
		case PropertyType::Int:
			return value->integer;
		case PropertyType::Float:
			// The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
			return static_cast<int>(value->vector.x);
		default:
			return std::nullopt;
	}
}

std::optional<math::Vector4> PropertySheet::Vector(int id) const
{
	const PropertyValue* value = Find(id);
	if (value == nullptr || value->type != PropertyType::Vector)
	{
		return std::nullopt;
	}
	return value->vector;
}

std::optional<math::Color> PropertySheet::Color(int id) const
{
	const std::optional<math::Vector4> vector = Vector(id);
	if (!vector)
	{
		return std::nullopt;
	}
	return math::Color(vector->x, vector->y, vector->z, vector->w);
}

std::shared_ptr<const Texture> PropertySheet::TextureValue(int id) const
{
	const PropertyValue* value = Find(id);
	// Null also stands for a slot set to no texture; Has tells that case from an id that was never
	// set.
	if (value == nullptr || value->type != PropertyType::Texture)
	{
		return nullptr;
	}
	return value->texture;
}

const PropertyValue* PropertySheet::Find(int id) const
{
	const auto found =
		std::lower_bound(values.begin(), values.end(), id, [](const PropertyValue& v, int key) { return v.id < key; });
	// The lower bound is the first entry whose id is not smaller, which may belong to a larger id,
	// so equality must still be checked.
	return found != values.end() && found->id == id ? &*found : nullptr;
}

PropertyValue& PropertySheet::Slot(int id, PropertyType type)
{
	auto found =
		std::lower_bound(values.begin(), values.end(), id, [](const PropertyValue& v, int key) { return v.id < key; });
	if (found == values.end() || found->id != id)
	{
		// Inserting at the lower bound keeps the order: with ids 3 and 7, id 5 goes in before 7. A
		// new entry starts as Float, so other types pass through the reset below.
		found = values.insert(found, PropertyValue{});
		found->id = id;
	}
	// A property changes kind when set with another kind, as a material's property does.
	if (found->type != type)
	{
		*found = PropertyValue{};
		// The reset cleared the id along with the old value and its texture reference; without
		// restoring it the entry would break the sort order.
		found->id = id;
		found->type = type;
	}
	return *found;
}

void KeywordSet::Enable(std::string_view keyword)
{
	const auto found = std::lower_bound(keywords.begin(), keywords.end(), keyword);
	// Enabling a keyword twice leaves one copy, so a single Disable is enough to remove it.
	if (found == keywords.end() || *found != keyword)
	{
		keywords.insert(found, std::string(keyword));
	}
}

void KeywordSet::Disable(std::string_view keyword)
{
	const auto found = std::lower_bound(keywords.begin(), keywords.end(), keyword);
	if (found != keywords.end() && *found == keyword)
	{
		keywords.erase(found);
	}
}

bool KeywordSet::IsEnabled(std::string_view keyword) const
{
	return std::binary_search(keywords.begin(), keywords.end(), keyword);
}

} // namespace platform::render
