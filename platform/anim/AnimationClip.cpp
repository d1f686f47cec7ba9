/*
 * Resolves a curve binding to a live float and reads or writes it. The path is walked child by
 * child, then the component and property pick either a transform channel or a registered float
 * field. Reading and writing share WithBinding and differ in the small function they pass, whose
 * result says whether it changed the value.
 */
#include "platform/anim/AnimationClip.h"

#include "platform/core/ComponentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>

namespace platform::anim
{
namespace
{

// An empty path gives the root itself. For "Arm/Hand" the start moves from 0 to 4 and then to 9,
// past the end, which stops the walk; a missing name stops it with null.
core::SceneObject* Descend(core::SceneObject& root, const std::string& path)
{
	core::SceneObject* object = &root;
	std::size_t start = 0;
	while (object != nullptr && start < path.size())
	{
		const std::size_t end = std::min(path.find('/', start), path.size());
		const std::string_view name(path.data() + start, end - start);
		core::SceneObject* next = nullptr;
		core::Transform& transform = object->GetTransform();
		// Among children of the same name the first one wins.
		for (int i = 0; i < transform.ChildCount() && next == nullptr; ++i)
		{
			if (transform.GetChild(i).Object().Name() == name)
			{
				next = &transform.GetChild(i).Object();
			}
		}
		object = next;
		start = end + 1;
	}
	return object;
}

/// The address of the float a transform property names; nullptr when unknown.
float* TransformChannel(const std::string& property, math::Vector3& position, math::Vector3& euler,
                        math::Vector3& scale)
{
	// Exactly one character must follow the last dot: "localPosition.x" has its dot at 13 and 15
	// characters.
	const std::size_t dot = property.rfind('.');
	if (dot == std::string::npos || dot + 2 != property.size())
	{
		return nullptr;
	}
	const std::string vector = property.substr(0, dot);
	math::Vector3* target = vector == "localPosition"      ? &position
	                        : vector == "localEulerAngles" ? &euler
	                        : vector == "localScale"       ? &scale
	                                                       : nullptr;
	if (target == nullptr)
	{
		return nullptr;
	}
	switch (property.back())
	{
		case 'x':
			return &target->x;
		case 'y':
			return &target->y;
		case 'z':
			return &target->z;
		default:
			return nullptr;
	}
}

/// The float field of binding on object; nullptr when missing.
float* ComponentField(core::SceneObject& object, const CurveBinding& binding)
{
	for (const std::unique_ptr<core::Component>& component : object.Components())
	{
		const core::ComponentType* type = core::ComponentTypes::Of(*component);
		if (type == nullptr || type->Info->ShortName() != binding.Component)
		{
			continue;
		}
		void* self = type->FieldOwner(*component);
		for (const runtime::BoundField& field : type->Info->FieldsWithBases())
		{
			// The type must match as well as the name, because the address is cast to a float
			// pointer without conversion.
			if (field.Field->Name() == binding.Property && field.Field->Type() == runtime::TypeId::Of<float>())
			{
				return static_cast<float*>(field.Address(self));
			}
		}
		// The search ends at the first component of the named type, so a second one on the same
		// object cannot be bound.
		return nullptr;
	}
	return nullptr;
}

template <class Access>
bool WithBinding(core::SceneObject& root, const CurveBinding& binding, Access access)
{
	core::SceneObject* object = Descend(root, binding.Path);
	if (object == nullptr)
	{
		return false;
	}
	if (binding.Component == "Transform")
	{
		core::Transform& transform = object->GetTransform();
		// Transform values are edited in local copies, so a write reaches the object only through
		// the setters below.
		math::Vector3 position = transform.LocalPosition();
		math::Vector3 euler = transform.LocalEulerAngles();
		math::Vector3 scale = transform.LocalScale();
		float* channel = TransformChannel(binding.Property, position, euler, scale);
		if (channel == nullptr)
		{
			return false;
		}
		// A read returns false here and leaves the transform untouched. A write sets all three
		// vectors back, two of them with the values just read.
		if (access(*channel))
		{
			transform.SetLocalPosition(position);
			transform.SetLocalEulerAngles(euler);
			transform.SetLocalScale(scale);
		}
		return true;
	}
	float* field = ComponentField(*object, binding);
	if (field == nullptr)
	{
		return false;
	}
	// The pointer leads into the component itself, so nothing has to be stored back and the result
	// is not needed.
	access(*field);
	return true;
}

} // namespace

bool ReadBinding(core::SceneObject& root, const CurveBinding& binding, float& value)
{
	return WithBinding(root, binding,
	                   [&value](float& slot)
	                   {
						   value = slot;
						   return false;
					   });
}

bool WriteBinding(core::SceneObject& root, const CurveBinding& binding, float value)
{
	return WithBinding(root, binding,
	                   [value](float& slot)
	                   {
						   slot = value;
						   return true;
					   });
}

} // namespace platform::anim
