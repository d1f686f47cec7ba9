/*
 * Checks every component in a document against the registered types without creating anything
 * live, and prepares the document for later use. For each component, Validator finds the type,
 * matches fields by name, resolves component references to indices and has the field's codec try
 * the value. The document is changed on the way: unknown fields are removed and references gain an
 * index. Problems are added to the diagnostics and checking carries on, so one run reports as many
 * as it can.
 */
#include "platform/core/DocumentValidator.h"

#include "platform/core/ComponentTypes.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/internal/ValueReading.h"

#include <utility>

namespace platform::core
{

namespace
{

using internal::Quoted;

// One setting for the whole program; ConfigAssets reads it too, through StrictFields.
bool strictFields = true;

// Checking context: nothing is live; warnings of nested records go to the diagnostics.
class CheckContext final : public FieldReadContext
{
public:
	CheckContext(const ObjectDocument& checkedDocument, DocumentDiagnostics& documentDiagnostics, std::string prefix)
		: document(checkedDocument)
		, diagnostics(documentDiagnostics)
		, messagePrefix(std::move(prefix))
	{
	}

	const ObjectDocument& Document() const override { return document; }
	bool IsCheckOnly() const override { return true; }
	SceneObject* LiveObject(int /*index*/) const override { return nullptr; }
	Component* LiveComponent(int /*object*/, int /*component*/) const override { return nullptr; }
	bool StrictFields() const override { return strictFields; }
	// The prefix names the file, object, component and field, which the codec reporting the
	// warning does not know.
	void Warning(std::string text) const override { diagnostics.warnings.push_back(messagePrefix + text); }

private:
	const ObjectDocument& document;
	DocumentDiagnostics& diagnostics;
	std::string messagePrefix;
};

class Validator
{
public:
	Validator(ObjectDocument& validated, DocumentDiagnostics& documentDiagnostics)
		: document(validated)
		, diagnostics(documentDiagnostics)
	{
	}

	void Run()
	{
		for (DocumentObject& object : document.objects)
		{
			for (DocumentComponent& component : object.components)
			{
				CheckComponent(object, component);
			}
		}
	}

private:
	ObjectDocument& document;
	DocumentDiagnostics& diagnostics;

	std::string Prefix(const DocumentObject& object, std::string_view type, std::string_view field) const
	{
		std::string prefix = document.file + ": object " + Quoted(object.path) + ": component " + Quoted(type) + ": ";
		if (!field.empty())
		{
			prefix += "field " + Quoted(field) + ": ";
		}
		return prefix;
	}

	void CheckComponent(const DocumentObject& object, DocumentComponent& component)
	{
		const ComponentType* type = ComponentTypes::Find(component.type);
		if (type == nullptr)
		{
			// Without a type there is nothing to check the fields against, so they stay in the
			// document unchecked.
			diagnostics.errors.push_back(document.file + ": object " + Quoted(object.path) +
			                             ": unknown component type " + Quoted(component.type));
			return;
		}
		std::vector<runtime::BoundField> fields = type->Info->FieldsWithBases();
		// Collects the fields that belong to the type. An unknown field is dropped even when it is
		// only a warning, while a known field whose value fails is kept and its error recorded.
		std::vector<DocumentField> kept;
		for (DocumentField& field : component.fields)
		{
			const runtime::BoundField* bound = nullptr;
			for (const runtime::BoundField& candidate : fields)
			{
				if (candidate.Field->Name() == field.name && candidate.Field->Has(runtime::FieldMarks::Serializable))
				{
					bound = &candidate;
					break;
				}
			}
			if (bound == nullptr)
			{
				std::string text =
					Prefix(object, component.type, field.name) + "unknown field of " + type->Info->ShortName();
				(strictFields ? diagnostics.errors : diagnostics.warnings).push_back(std::move(text));
				continue;
			}
			// Must come before the move below, because it edits the field's value in place.
			CheckField(object, component.type, field, *bound);
			kept.push_back(std::move(field));
		}
		component.fields = std::move(kept);
	}

	void CheckField(const DocumentObject& object, std::string_view type, DocumentField& field,
	                const runtime::BoundField& bound)
	{
		std::string prefix = Prefix(object, type, field.name);
		// References are resolved before the codec runs, so it sees values that already carry
		// their index. If one cannot be resolved, the error is already recorded and the codec is
		// not run on the incomplete value.
		if (!ResolveComponents(field.value, prefix))
		{
			return;
		}
		const FieldCodec* codec = FieldCodecs::Find(bound.Field->Type());
		if (codec == nullptr)
		{
			diagnostics.errors.push_back(prefix + "the field's type has no document converter");
			return;
		}
		CheckContext context(document, diagnostics, prefix);
		std::string error;
		// There is no destination to write to: the null pointer goes together with IsCheckOnly
		// returning true in the context.
		if (!codec->Read(field.value, nullptr, context, error))
		{
			diagnostics.errors.push_back(prefix + error);
		}
	}

	// Gives every {"ref", "component"} inside value the index of the first matching component of its target.
	bool ResolveComponents(DocumentValue& value, const std::string& prefix)
	{
		bool ok = true;
		if (std::vector<DocumentValue>* items = value.MutableItems())
		{
			for (DocumentValue& item : *items)
			{
				// The recursive call stands before "&& ok" so that it still runs after a failure;
				// the other way round, items after the first bad one would be neither resolved nor
				// reported.
				ok = ResolveComponents(item, prefix) && ok;
			}
			return ok;
		}
		const DocumentValue* wanted = value.Find("component");
		std::optional<ResolvedReference> reference = ResolvedReference::Of(value);
		if (reference && wanted != nullptr)
		{
			// The index inside a resolved reference counts objects of this same document.
			const DocumentObject& target = document.objects[static_cast<size_t>(reference->object)];
			for (size_t index = 0; index < target.components.size(); ++index)
			{
				// The first match in component order wins. If components 1 and 2 both implement
				// the wanted interface, index 1 is stored.
				if (ComponentTypes::IsA(target.components[index].type, wanted->AsString()))
				{
					value.Set(std::string(internal::ComponentIndexKey),
					          DocumentValue::Integer(static_cast<int64_t>(index)));
					return true;
				}
			}
			diagnostics.errors.push_back(prefix + "object " + Quoted(target.path) + " has no component " +
			                             Quoted(wanted->AsString()));
			return false;
		}
		// A reference to an object alone needs no index, and its members are not searched as if it
		// were a record.
		if (reference)
		{
			return true;
		}
		// Any other object, such as a record, can hold references deeper down, so each member is
		// searched in the same way.
		if (std::vector<DocumentMember>* members = value.MutableMembers())
		{
			for (DocumentMember& member : *members)
			{
				ok = ResolveComponents(member.value, prefix) && ok;
			}
		}
		return ok;
	}
};

} // namespace

void DocumentValidator::SetStrictFields(bool strict)
{
	// Affects later reads and validations only; configuration assets already in the cache are not
	// checked again.
	strictFields = strict;
}

bool DocumentValidator::StrictFields()
{
	return strictFields;
}

void DocumentValidator::Validate(ObjectDocument& document, DocumentDiagnostics& diagnostics)
{
	// Adds to the diagnostics without clearing them, so the caller can gather several documents in
	// one set.
	Validator(document, diagnostics).Run();
}

} // namespace platform::core
