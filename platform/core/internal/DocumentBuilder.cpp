/*
 * Turns a loaded document into live scene objects in two passes. The first creates the objects and
 * their components in document order and records them in a LiveContext; the second reads the
 * written fields into the components, with that context at hand for looking up references. Names
 * that match no component type or serialisable field are logged as errors and skipped, so the rest
 * of the document is still built.
 */
#include "platform/core/internal/DocumentBuilder.h"

#include "platform/core/ComponentTypes.h"
#include "platform/core/DocumentValidator.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/internal/ValueReading.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>

namespace platform::core
{

namespace
{

RectApplier& CurrentRectApplier()
{
	static RectApplier applier;
	return applier;
}

} // namespace

void SetRectApplier(RectApplier applier)
{
	CurrentRectApplier() = std::move(applier);
}

namespace internal
{

namespace
{

// The objects and components made so far, for references.
class LiveContext final : public FieldReadContext
{
public:
	explicit LiveContext(const ObjectDocument& builtDocument) : document(builtDocument)
	{
		// components is sized up front since it is filled by object index, while objects grows as
		// they are made; a lookup of an object not made yet therefore gives nullptr.
		objects.reserve(document.objects.size());
		components.resize(document.objects.size());
	}

	const ObjectDocument& Document() const override { return document; }
	bool IsCheckOnly() const override { return false; }
	SceneObject* LiveObject(int index) const override
	{
		return index >= 0 && static_cast<size_t>(index) < objects.size() ? objects[static_cast<size_t>(index)]
		                                                                 : nullptr;
	}
	Component* LiveComponent(int object, int component) const override
	{
		if (object < 0 || static_cast<size_t>(object) >= components.size() || component < 0 ||
		    static_cast<size_t>(component) >= components[static_cast<size_t>(object)].size())
		{
			return nullptr;
		}
		return components[static_cast<size_t>(object)][static_cast<size_t>(component)];
	}
	bool StrictFields() const override { return DocumentValidator::StrictFields(); }
	// Validation reported these when the document loaded; instantiating it again adds nothing.
	void Warning(std::string /*text*/) const override {}

	const ObjectDocument& document;
	std::vector<SceneObject*> objects;
	// Per document object, in document order; nullptr for a component that could not be added.
	std::vector<std::vector<Component*>> components;
	std::string prefix;
};

SceneObject& CreateObject(const DocumentObject& written, SceneObject* parent, bool hold)
{
	SceneObject& object = SceneObject::Create(written.name, parent);
	if (hold || !written.active)
	{
		object.SetActive(false);
	}
	object.SetTag(written.tag);
	object.SetLayer(written.layer);
	Transform& transform = object.GetTransform();
	transform.SetLocalPositionAndRotation(written.transform.position, math::Quaternion::Euler(written.transform.euler));
	transform.SetLocalScale(written.transform.scale);
	// Runs after the plain transform values so that the applier has the last word; without an
	// applier the rect is ignored.
	if (written.rect && CurrentRectApplier())
	{
		CurrentRectApplier()(object, *written.rect);
	}
	return object;
}

void WriteFields(LiveContext& context, size_t objectIndex)
{
	const DocumentObject& written = context.document.objects[objectIndex];
	for (size_t index = 0; index < written.components.size(); ++index)
	{
		Component* component = context.components[objectIndex][index];
		const DocumentComponent& entry = written.components[index];
		const ComponentType* type = ComponentTypes::Find(entry.type);
		if (component == nullptr || type == nullptr)
		{
			continue;
		}
		std::vector<runtime::BoundField> fields = type->Info->FieldsWithBases();
		void* owner = type->FieldOwner(*component);
		for (const DocumentField& field : entry.fields)
		{
			auto bound = std::find_if(fields.begin(), fields.end(),
			                          [&](const runtime::BoundField& candidate) {
										  return candidate.Field->Name() == field.name &&
				                                 candidate.Field->Has(runtime::FieldMarks::Serializable);
									  });
			const FieldCodec* codec = bound != fields.end() ? FieldCodecs::Find(bound->Field->Type()) : nullptr;
			context.prefix = context.document.file + ": object " + Quoted(written.path) + ": component " +
			                 Quoted(entry.type) + ": field " + Quoted(field.name) + ": ";
			std::string error = codec == nullptr ? "not a serialisable field with a converter" : std::string();
			// The null test comes first, because without a codec bound may be the end iterator and
			// must not be dereferenced.
			if (codec == nullptr || !codec->Read(field.value, bound->Address(owner), context, error))
			{
				Log::Error(context.prefix + error);
			}
		}
	}
}

} // namespace

std::vector<SceneObject*> BuildDocument(const ObjectDocument& document, Transform* parent, RootActivation roots)
{
	LiveContext context(document);
	for (size_t index = 0; index < document.objects.size(); ++index)
	{
		const DocumentObject& written = document.objects[index];
		bool isRoot = written.parent < 0;
		// A parent has to come before its children in the document, since only objects already
		// made can be looked up: object 1 with parent 0 reads objects[0].
		SceneObject* parentObject = isRoot ? (parent != nullptr ? &parent->Object() : nullptr)
		                                   : context.objects[static_cast<size_t>(written.parent)];
		// Held applies to roots alone; children keep their written active flag, and this function
		// does not activate the roots again.
		SceneObject& object = CreateObject(written, parentObject, isRoot && roots == RootActivation::Held);
		context.objects.push_back(&object);
		for (const DocumentComponent& entry : written.components)
		{
			const ComponentType* type = ComponentTypes::Find(entry.type);
			Component* component = type != nullptr ? type->AddTo(object) : nullptr;
			if (component == nullptr)
			{
				Log::Error(document.file + ": object " + Quoted(written.path) + ": unknown component type " +
				           Quoted(entry.type));
			}
			else
			{
				component->SetEnabled(entry.enabled);
			}
			// Added even when nullptr, to keep the indexes of the document: with an unknown second
			// of three components, the third is still found at index 2.
			context.components[index].push_back(component);
		}
	}
	// Started only once all objects exist, so a field of object 0 can refer to object 5.
	for (size_t index = 0; index < document.objects.size(); ++index)
	{
		WriteFields(context, index);
	}
	// Holds every object in document order, not only the roots.
	return context.objects;
}

} // namespace internal

} // namespace platform::core
