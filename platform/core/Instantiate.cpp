/*
 * Creates object trees from templates or live objects, holding the new root back until fields and
 * placement are final, then giving it the source's active flag. A live copy takes two passes that
 * share a CopyMap. CopyTree first creates the objects and components and records which copy
 * belongs to which original; CopyFields then copies the values and redirects references through
 * the finished map. Every public form ends with SetActive, so callbacks see the finished object.
 */
#include "platform/core/Instantiate.h"

#include "platform/core/Assert.h"
#include "platform/core/ComponentTypes.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/internal/DocumentBuilder.h"
#include "platform/runtime/TypeRegistry.h"

#include <map>

namespace platform::core
{

namespace
{

constexpr std::string_view CloneSuffix = "(Clone)";

std::string CloneName(std::string_view name)
{
	std::string cloneName(name);
	cloneName += CloneSuffix;
	return cloneName;
}

// Leaves the root held back, so the caller has to place it and then set its active flag.
SceneObject& InstantiateTemplate(const ObjectTemplate& source, Transform* parent)
{
	std::vector<SceneObject*> built =
		internal::BuildDocument(source.Document(), parent, internal::RootActivation::Held);
	// The first built object is taken as the root, so the document must yield at least one;
	// front() on an empty vector is undefined.
	SceneObject& root = *built.front();
	root.SetName(CloneName(source.Root().name));
	return root;
}

// Originals mapped to their copies; anything else maps to itself.
class CopyMap final : public ReferenceRemap
{
public:
	std::map<const SceneObject*, SceneObject*> objects;
	std::map<const Component*, Component*> components;

	SceneObject* MapObject(SceneObject* original) const override
	{
		auto found = objects.find(original);
		// A miss returns the original pointer, which keeps references that lead out of the copied
		// tree. Null is never a key, so a null reference stays null.
		return found != objects.end() ? found->second : original;
	}
	Component* MapComponent(Component* original) const override
	{
		auto found = components.find(original);
		return found != components.end() ? found->second : original;
	}
};

struct CopiedComponent
{
	const Component* original = nullptr;
	Component* copy = nullptr;
	const ComponentType* type = nullptr;
};

RectCopier& CurrentRectCopier()
{
	static RectCopier copier;
	return copier;
}

// Creates the copy of original (inactive when it is the root) and, recursively, of its children.
void CopyTree(const SceneObject& original, SceneObject* parent, bool isRoot, CopyMap& map,
              std::vector<CopiedComponent>& copied)
{
	SceneObject& copy = SceneObject::Create(isRoot ? CloneName(original.Name()) : original.Name(), parent);
	// The root is switched off before it gets components or children; otherwise they could wake
	// while their fields still hold defaults. A child is switched off only if its original was.
	if (isRoot || !original.ActiveSelf())
	{
		copy.SetActive(false);
	}
	copy.SetTag(original.Tag());
	copy.SetLayer(original.Layer());
	const Transform& from = original.GetTransform();
	copy.GetTransform().SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
	copy.GetTransform().SetLocalScale(from.LocalScale());
	if (CurrentRectCopier())
	{
		CurrentRectCopier()(from, copy);
	}
	// The transform is mapped here because the component loop skips it: the new object already has
	// one. References to transforms, and InstantiateComponent called on a transform, depend on
	// this entry.
	map.objects[&original] = &copy;
	map.components[&from] = &copy.GetTransform();
	for (const std::unique_ptr<Component>& component : original.Components())
	{
		if (component.get() == &from)
		{
			continue;
		}
		const ComponentType* type = ComponentTypes::Of(*component);
		if (type == nullptr)
		{
			Log::Error("Instantiate: " + original.FullPath() + ": a component of an unregistered type is not copied");
			continue;
		}
		Component* added = type->AddTo(copy);
		added->SetEnabled(component->Enabled());
		map.components[component.get()] = added;
		copied.push_back(CopiedComponent{component.get(), added, type});
	}
	for (int child = 0; child < from.ChildCount(); ++child)
	{
		CopyTree(from.GetChild(child).Object(), &copy, false, map, copied);
	}
}

// Must run after CopyTree has finished the whole tree. A component may refer to an object created
// later, and that reference finds its copy only once the map is complete.
void CopyFields(const CopiedComponent& component, const CopyMap& map)
{
	// The original is only read: its fields are addressed through the same owner function as the copy's.
	void* source = component.type->FieldOwner(const_cast<Component&>(*component.original));
	void* target = component.type->FieldOwner(*component.copy);
	for (const runtime::BoundField& bound : component.type->Info->FieldsWithBases())
	{
		// A field without a codec, or one not marked serialisable, keeps the value the new
		// component already has.
		const FieldCodec* codec = FieldCodecs::Find(bound.Field->Type());
		if (codec == nullptr || !bound.Field->Has(runtime::FieldMarks::Serializable))
		{
			continue;
		}
		// Assign first makes the target hold the original's references; Remap then rewrites them
		// in place, so the source is not changed.
		codec->Assign(bound.Address(source), bound.Address(target));
		if (codec->Remap != nullptr)
		{
			codec->Remap(bound.Address(target), map);
		}
	}
}

// Copies original under parent, inactive; the caller places it and activates it.
SceneObject& CopyObject(const SceneObject& original, Transform* parent, CopyMap& map)
{
	std::vector<CopiedComponent> copied;
	CopyTree(original, parent != nullptr ? &parent->Object() : nullptr, true, map, copied);
	for (const CopiedComponent& component : copied)
	{
		CopyFields(component, map);
	}
	return *map.objects.at(&original);
}

// Copies original under parent, placed as Instantiate(original, parent, worldPositionStays) says, and activates it.
SceneObject& CopyAndPlace(const SceneObject& original, Transform* parent, bool worldPositionStays, CopyMap& map)
{
	SceneObject& copy = CopyObject(original, parent, map);
	// When false, the local pose set by CopyTree stands: with no rotation or scaling, local
	// (1,0,0) under a new parent at (10,0,0) ends at world (11,0,0). When true, position and
	// rotation are set in world space, but the scale stays the local one.
	if (worldPositionStays)
	{
		const Transform& from = original.GetTransform();
		copy.GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
	}
	copy.SetActive(original.ActiveSelf());
	return copy;
}

} // namespace

void SetRectCopier(RectCopier copier)
{
	CurrentRectCopier() = std::move(copier);
}

SceneObject& Instantiate(const ObjectTemplate& source)
{
	SceneObject& root = InstantiateTemplate(source, nullptr);
	root.SetActive(source.Root().active);
	return root;
}

SceneObject& Instantiate(const ObjectTemplate& source, Transform* parent, bool worldPositionStays)
{
	SceneObject& root = InstantiateTemplate(source, parent);
	if (worldPositionStays)
	{
		const TransformValues& pose = source.Root().transform;
		root.GetTransform().SetPositionAndRotation(pose.position, math::Quaternion::Euler(pose.euler));
	}
	root.SetActive(source.Root().active);
	return root;
}

SceneObject& Instantiate(const ObjectTemplate& source, math::Vector3 position, math::Quaternion rotation,
                         Transform* parent)
{
	SceneObject& root = InstantiateTemplate(source, parent);
	root.GetTransform().SetPositionAndRotation(position, rotation);
	root.SetActive(source.Root().active);
	return root;
}

SceneObject& Instantiate(const SceneObject& original)
{
	// World placement matters even without a parent: an original at local (1,0,0) under an
	// unrotated, unscaled parent at (10,0,0) must become a root at (11,0,0), not (1,0,0).
	return Instantiate(original, nullptr, true);
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays)
{
	CopyMap map;
	return CopyAndPlace(original, parent, worldPositionStays, map);
}

SceneObject& Instantiate(const SceneObject& original, math::Vector3 position, math::Quaternion rotation,
                         Transform* parent)
{
	CopyMap map;
	SceneObject& copy = CopyObject(original, parent, map);
	copy.GetTransform().SetPositionAndRotation(position, rotation);
	copy.SetActive(original.ActiveSelf());
	return copy;
}

Component& InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays)
{
	// Checked before anything is created: CopyTree skips unregistered components, so the map would
	// have no entry and at() below would throw.
	Assert(&original == &original.Object().GetTransform() || ComponentTypes::Of(original) != nullptr,
	       "Instantiate: the component's type is not a registered component type");
	CopyMap map;
	CopyAndPlace(original.Object(), parent, worldPositionStays, map);
	return *map.components.at(&original);
}

} // namespace platform::core
