/*
 * Turns a parsed document tree into a flat list of objects linked by index. A Loader makes one
 * pass that appends written objects and copies of template objects, applying overrides to each
 * copy as soon as it is in place. Only then are paths computed and textual references resolved,
 * because a reference may name an object that comes later or was renamed by an override. Problems
 * are collected as messages instead of stopping at the first, and a run that added a message
 * returns no document.
 */
#include "platform/core/ObjectDocumentLoader.h"

#include "platform/core/DocumentReader.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/ResourcePath.h"
#include "platform/core/internal/ValueReading.h"

#include <utility>

namespace platform::core
{

namespace
{

using internal::Quoted;

using internal::ComponentIndexKey;
using internal::Expected;
using internal::ObjectIndexKey;

// A top-level object has an empty parent path and gets no leading slash: "" and "Door" give
// "Door", while "Door" and "Hinge" give "Door/Hinge".
std::string ChildPath(std::string_view parentPath, std::string_view name)
{
	return parentPath.empty() ? std::string(name) : std::string(parentPath) + "/" + std::string(name);
}

bool IsReferenceObject(const DocumentValue& value)
{
	return value.Find("ref") != nullptr || value.Find("res") != nullptr || value.Find("asset") != nullptr;
}

// Adds offset to the target of every resolved object reference inside value.
void ShiftReferences(DocumentValue& value, int offset)
{
	// Arrays are walked item by item, so references nested at any depth in a field are reached.
	if (std::vector<DocumentValue>* items = value.MutableItems())
	{
		for (DocumentValue& item : *items)
		{
			ShiftReferences(item, offset);
		}
		return;
	}
	// A reference is a leaf: its index is moved and its other members are left alone. With an
	// offset of 5, a target of 2 inside the template becomes 7 in the receiving document.
	if (value.Find("ref") != nullptr)
	{
		if (const DocumentValue* target = value.Find(ObjectIndexKey))
		{
			value.Set(std::string(ObjectIndexKey), DocumentValue::Integer(target->AsInteger() + offset));
		}
		return;
	}
	if (std::vector<DocumentMember>* members = value.MutableMembers())
	{
		for (DocumentMember& member : *members)
		{
			ShiftReferences(member.value, offset);
		}
	}
}

class Loader
{
public:
	// The lookup and the diagnostics are held by reference and must outlive the loader; Load keeps
	// it only for the length of one expression.
	Loader(std::string_view file, const ObjectDocumentLoader::TemplateLookup& templateLookup,
	       DocumentDiagnostics& documentDiagnostics)
		: templates(templateLookup)
		, diagnostics(documentDiagnostics)
	{
		document.file = std::string(file);
	}

	std::optional<ObjectDocument> Run(const DocumentValue& root, DocumentKind kind)
	{
		// The diagnostics may already hold messages from earlier work, so success is judged by
		// whether the count has grown, not by whether the list is empty.
		size_t errorsBefore = diagnostics.errors.size();
		const DocumentValue* objects = root.Find("objects");
		if (!root.IsObject() || objects == nullptr || !objects->IsArray())
		{
			Error({}, "a document is an object with an \"objects\" array");
			return std::nullopt;
		}
		for (const DocumentMember& member : root.Members())
		{
			// An unknown key is reported but parsing continues, so one run can show further
			// problems too.
			if (member.key != "objects")
			{
				Error({}, "unknown key " + Quoted(member.key) + " at the top of the document");
			}
		}
		ParseList(*objects, -1, {});
		// The count of top-level objects is checked only when nothing else failed, since an entry
		// skipped for another error would make the count misleading.
		if (kind == DocumentKind::Template && document.roots.size() != 1 && diagnostics.errors.size() == errorsBefore)
		{
			Error({}, "a template holds exactly one top-level object, found " + std::to_string(document.roots.size()));
		}
		if (diagnostics.errors.size() != errorsBefore)
		{
			return std::nullopt;
		}
		// Paths must exist before references are resolved, because the messages for unresolved
		// references quote the holder's path.
		ComputePaths();
		for (const PendingField& field : pending)
		{
			// Pending entries hold indices, not pointers, because the object and field vectors can
			// reallocate while the document is still being built.
			DocumentObject& holder = document.objects[static_cast<size_t>(field.object)];
			DocumentComponent& component = holder.components[field.component];
			DocumentField& entry = component.fields[field.field];
			ResolveReferences(entry.value, field.object, component.type, entry.name);
		}
		if (diagnostics.errors.size() != errorsBefore)
		{
			return std::nullopt;
		}
		// The document is moved out of the member, so a loader is good for a single run.
		return std::move(document);
	}

private:
	struct PendingField
	{
		int object = -1;
		size_t component = 0;
		size_t field = 0;
	};

	const ObjectDocumentLoader::TemplateLookup& templates;
	DocumentDiagnostics& diagnostics;
	ObjectDocument document;
	// Fields written in this document (not inside an expanded template): their references resolve here.
	std::vector<PendingField> pending;
	// Keeps the size message to one per run, however many later entries also fail to fit.
	bool reportedTooMany = false;

	void Error(std::string_view objectPath, std::string text)
	{
		std::string line = document.file + ": ";
		if (!objectPath.empty())
		{
			line += "object " + Quoted(objectPath) + ": ";
		}
		diagnostics.errors.push_back(line + text);
	}

	void FieldError(std::string_view objectPath, std::string_view type, std::string_view field, std::string text)
	{
		Error(objectPath, "component " + Quoted(type) + ": field " + Quoted(field) + ": " + text);
	}

	// Tells whether count more objects fit under MaxObjects; reaching the limit exactly is
	// allowed. Callers must ask before appending and give up on the entry when the answer is
	// false. The recorded error makes the whole run fail, so a truncated document is never
	// returned.
	bool HasRoomFor(size_t count)
	{
		if (document.objects.size() + count <= ObjectDocumentLoader::MaxObjects)
		{
			return true;
		}
		if (!reportedTooMany)
		{
			reportedTooMany = true;
			Error({},
			      "the document expands to more than " + std::to_string(ObjectDocumentLoader::MaxObjects) + " objects");
		}
		return false;
	}

	// Appends the object and links it in both directions: it stores its parent, and the parent's
	// child list, or the root list for -1, receives its index. The parent is reached by index
	// after the push, as the push may have moved the vector's storage.
	int AddObject(DocumentObject object, int parent)
	{
		int index = static_cast<int>(document.objects.size());
		object.parent = parent;
		document.objects.push_back(std::move(object));
		if (parent >= 0)
		{
			document.objects[static_cast<size_t>(parent)].children.push_back(index);
		}
		else
		{
			document.roots.push_back(index);
		}
		return index;
	}

	// Appends the entries in order, finishing each entry's whole subtree before the next one
	// starts. This gives the depth-first storage that ComputePaths depends on. The "template" key
	// alone decides whether an entry is an instance or a written object.
	void ParseList(const DocumentValue& list, int parent, const std::string& parentPath)
	{
		const auto& entries = list.Items();
		for (size_t position = 0; position < entries.size(); ++position)
		{
			const DocumentValue& entry = entries[position];
			if (!entry.IsObject())
			{
				Error(parentPath,
				      "entry " + std::to_string(position) + " of the object list: " + Expected("an object", entry));
			}
			else if (entry.Find("template") != nullptr)
			{
				ParseInstance(entry, parent, parentPath, position);
			}
			else
			{
				ParseObject(entry, parent, parentPath, position);
			}
		}
	}

	void ParseObject(const DocumentValue& entry, int parent, const std::string& parentPath, size_t position)
	{
		const DocumentValue* name = entry.Find("name");
		if (name == nullptr || !name->IsString())
		{
			// Without a name the position stands in for it, so the third entry under "Root" is
			// reported as "Root/[2]". The entry's children are not looked at.
			Error(ChildPath(parentPath, "[" + std::to_string(position) + "]"),
			      "\"name\": " + Expected("a string", name != nullptr ? *name : DocumentValue()));
			return;
		}
		DocumentObject object;
		object.name = name->AsString();
		std::string path = ChildPath(parentPath, object.name);
		const DocumentValue* children = nullptr;
		const DocumentValue* components = nullptr;
		// Components and children are only noted here and handled after the loop, whatever their
		// order in the text. Children need the index their parent gets from AddObject.
		for (const DocumentMember& member : entry.Members())
		{
			if (member.key == "components")
			{
				components = &member.value;
			}
			else if (member.key == "children")
			{
				children = &member.value;
			}
			else if (member.key != "name")
			{
				ApplyObjectKey(object, member, path);
			}
		}
		if (entry.Find("transform") != nullptr && entry.Find("rect") != nullptr)
		{
			Error(path, "an object has \"transform\" or \"rect\", not both");
		}
		if (components != nullptr)
		{
			ParseComponents(*components, object, path);
		}
		// The room check comes after the components are parsed, so their errors are still reported
		// when the object does not fit. Returning here also skips the children, which would have
		// no parent to attach to.
		if (!HasRoomFor(1))
		{
			return;
		}
		int index = AddObject(std::move(object), parent);
		// This reference is valid only until the next object is appended, so the fields must be
		// queued before ParseList handles the children.
		const DocumentObject& added = document.objects.back();
		for (size_t component = 0; component < added.components.size(); ++component)
		{
			for (size_t field = 0; field < added.components[component].fields.size(); ++field)
			{
				// Each written field is queued, whether or not it holds a reference;
				// ResolveReferences leaves values without one unchanged.
				pending.push_back(PendingField{index, component, field});
			}
		}
		if (children != nullptr)
		{
			if (!children->IsArray())
			{
				Error(path, "\"children\": " + Expected("an array", *children));
				return;
			}
			ParseList(*children, index, path);
		}
	}

	// One of "tag", "layer", "active", "transform", "rect" of an object or a patch.
	void ApplyObjectKey(DocumentObject& object, const DocumentMember& member, const std::string& path)
	{
		const DocumentValue& value = member.value;
		if (member.key == "tag")
		{
			if (!value.IsString())
			{
				Error(path, "\"tag\": " + Expected("a string", value));
				return;
			}
			object.tag = value.AsString();
		}
		else if (member.key == "layer")
		{
			if (!value.IsInteger() || value.AsInteger() < 0 || value.AsInteger() > 31)
			{
				Error(path, "\"layer\": " + Expected("an integer 0..31", value));
				return;
			}
			object.layer = static_cast<int>(value.AsInteger());
		}
		else if (member.key == "active")
		{
			if (!value.IsBool())
			{
				Error(path, "\"active\": " + Expected("true or false", value));
				return;
			}
			object.active = value.AsBool();
		}
		else if (member.key == "transform")
		{
			ReadVectors(value, "transform",
			            {{"position", &object.transform.position.x},
			             {"euler", &object.transform.euler.x},
			             {"scale", &object.transform.scale.x}},
			            3, path);
		}
		else if (member.key == "rect")
		{
			// An override of a template object that already has a rect changes that rect in place,
			// so keys it leaves out keep the template's values. Defaults come in only when there
			// was no rect.
			RectValues& rect = object.rect ? *object.rect : object.rect.emplace();
			ReadVectors(value, "rect",
			            {{"anchorMin", &rect.anchorMin.x},
			             {"anchorMax", &rect.anchorMax.x},
			             {"pivot", &rect.pivot.x},
			             {"anchoredPosition", &rect.anchoredPosition.x},
			             {"sizeDelta", &rect.sizeDelta.x}},
			            2, path);
		}
		else
		{
			Error(path, "unknown key " + Quoted(member.key));
		}
	}

	struct VectorSlot
	{
		std::string_view key;
		float* first;
	};

	// Reads the given keys of an object of float arrays; keys left out keep their values.
	void ReadVectors(const DocumentValue& value, std::string_view what, std::initializer_list<VectorSlot> slots,
	                 size_t size, const std::string& path)
	{
		if (!value.IsObject())
		{
			Error(path, "\"" + std::string(what) + "\": " + Expected("an object", value));
			return;
		}
		for (const DocumentMember& member : value.Members())
		{
			// A slot pairs a key with the first float to fill, and size says how many floats the
			// array must supply: 3 for transform vectors, 2 for rect vectors.
			const VectorSlot* slot = nullptr;
			for (const VectorSlot& candidate : slots)
			{
				if (candidate.key == member.key)
				{
					slot = &candidate;
				}
			}
			if (slot == nullptr)
			{
				Error(path, "\"" + std::string(what) + "\": unknown key " + Quoted(member.key));
			}
			else if (!internal::ReadFloats(member.value, slot->first, size))
			{
				Error(path, "\"" + std::string(what) + "." + member.key +
				                "\": " + Expected("an array of " + std::to_string(size) + " numbers", member.value));
			}
		}
	}

	void ParseComponents(const DocumentValue& list, DocumentObject& object, const std::string& path)
	{
		if (!list.IsArray())
		{
			Error(path, "\"components\": " + Expected("an array", list));
			return;
		}
		for (size_t position = 0; position < list.Items().size(); ++position)
		{
			const DocumentValue& entry = list.Items()[position];
			const DocumentValue* type = entry.Find("type");
			if (type == nullptr || !type->IsString() || type->AsString().empty())
			{
				Error(path, "component " + std::to_string(position) +
				                ": \"type\": " + Expected("a type name", type != nullptr ? *type : entry));
				// Skipping the entry makes later component indices differ from their positions in
				// the text. That does no harm, since the recorded error already rules out a
				// result.
				continue;
			}
			DocumentComponent component;
			component.type = type->AsString();
			for (const DocumentMember& member : entry.Members())
			{
				if (member.key == "type")
				{
					continue;
				}
				if (member.key == "enabled")
				{
					SetEnabled(component, member.value, path);
					continue;
				}
				// A field whose reference syntax is wrong is left out, so ResolveReferences can
				// count on "ref" being a string.
				if (CheckReferenceSyntax(member.value, path, component.type, member.key))
				{
					component.fields.push_back(DocumentField{member.key, member.value});
				}
			}
			object.components.push_back(std::move(component));
		}
	}

	void SetEnabled(DocumentComponent& component, const DocumentValue& value, const std::string& path)
	{
		if (!value.IsBool())
		{
			Error(path, "component " + Quoted(component.type) + ": \"enabled\": " + Expected("true or false", value));
			return;
		}
		component.enabled = value.AsBool();
	}

	// Checks every {"ref"}, {"res"} and {"asset"} object inside a written field value.
	bool CheckReferenceSyntax(const DocumentValue& value, const std::string& path, std::string_view type,
	                          std::string_view field)
	{
		bool ok = true;
		if (value.IsArray())
		{
			for (const DocumentValue& item : value.Items())
			{
				// The recursive call stands before "&& ok" so that it runs even after an earlier
				// failure; the other way round, the first bad item would hide the errors in those
				// after it.
				ok = CheckReferenceSyntax(item, path, type, field) && ok;
			}
			return ok;
		}
		if (!value.IsObject())
		{
			return true;
		}
		if (!IsReferenceObject(value))
		{
			for (const DocumentMember& member : value.Members())
			{
				ok = CheckReferenceSyntax(member.value, path, type, field) && ok;
			}
			return ok;
		}
		// The first of "ref", "res", "asset" that is present decides the kind. The loop below then
		// rejects the others, so {"res": ..., "asset": ...} fails on "asset".
		std::string_view head = value.Find("ref") != nullptr ? "ref" : (value.Find("res") != nullptr ? "res" : "asset");
		for (const DocumentMember& member : value.Members())
		{
			// Only "component" may accompany "ref". A document therefore cannot supply the
			// resolved index key itself inside a reference; that key is written by
			// ResolveReferences.
			bool allowed = member.key == head || (head == "ref" && member.key == "component");
			// An empty "ref" path names the holder itself; every other text must say something.
			bool emptyAllowed = member.key == "ref";
			if (!allowed || !member.value.IsString() || (member.value.AsString().empty() && !emptyAllowed))
			{
				FieldError(path, type, field,
				           "a reference is {\"ref\": path} with an optional \"component\": type, {\"res\": path} or "
				           "{\"asset\": path}");
				return false;
			}
		}
		// Object paths are not looked up yet, because their targets may not have been appended.
		// Resource paths do not depend on the document and can be checked at once.
		if (head == "ref")
		{
			return true;
		}
		const std::string& resourcePath = value.Find(head)->AsString();
		std::string problem = ResourcePath::Problem(resourcePath);
		if (!problem.empty())
		{
			FieldError(path, type, field, "resource path " + Quoted(resourcePath) + " " + problem);
			return false;
		}
		return true;
	}

	// Copies a template's objects to the end of the list, moves their indices by the number of
	// objects already present, hangs the copied root under parent, and then applies the overrides.
	// ParseList calls this only when "template" is present, so that pointer is not null here.
	void ParseInstance(const DocumentValue& entry, int parent, const std::string& parentPath, size_t position)
	{
		std::string label = ChildPath(parentPath, "[" + std::to_string(position) + "]");
		const DocumentValue* templatePath = entry.Find("template");
		const DocumentValue* overrides = entry.Find("overrides");
		for (const DocumentMember& member : entry.Members())
		{
			if (member.key != "template" && member.key != "overrides")
			{
				Error(label,
				      "a template instance holds only \"template\" and \"overrides\", found " + Quoted(member.key));
				return;
			}
		}
		if (!templatePath->IsString() || !ResourcePath::IsSafe(templatePath->AsString()))
		{
			Error(label, "\"template\": " + Expected("a safe resource path", *templatePath));
			return;
		}
		if (overrides != nullptr && !overrides->IsObject())
		{
			Error(label, "\"overrides\": " + Expected("an object", *overrides));
			return;
		}
		std::string reason;
		// An empty lookup function counts as a template that did not load. The shared pointer
		// keeps the source alive while its objects are being copied.
		std::shared_ptr<const ObjectTemplate> source =
			templates ? templates(templatePath->AsString(), reason) : nullptr;
		if (source == nullptr)
		{
			Error(label, "template " + Quoted(templatePath->AsString()) + " did not load" +
			                 (reason.empty() ? std::string() : ": " + reason));
			return;
		}
		const ObjectDocument& copied = source->Document();
		// Room is checked for the whole template at once, so an instance is added completely or
		// not at all.
		if (!HasRoomFor(copied.objects.size()))
		{
			return;
		}
		// Must be read before the first copy is appended. With 10 objects present, the template's
		// object 0 becomes 10 and a child index of 3 becomes 13.
		int offset = static_cast<int>(document.objects.size());
		for (const DocumentObject& original : copied.objects)
		{
			DocumentObject object = original;
			for (int& child : object.children)
			{
				child += offset;
			}
			for (DocumentComponent& component : object.components)
			{
				for (DocumentField& field : component.fields)
				{
					// References inside the template are already resolved to its own indices, so
					// they are shifted, not queued as pending. Resolving their text again would
					// use this document's names and top level.
					ShiftReferences(field.value, offset);
				}
			}
			if (object.parent >= 0)
			{
				object.parent += offset;
				// Pushed directly instead of through AddObject, because the parent's copied child
				// list already contains this index; AddObject would enter it a second time.
				document.objects.push_back(std::move(object));
			}
			else
			{
				// The template's root has no parent of its own, so AddObject gives it one here and
				// enters it among that parent's children or the document's roots.
				AddObject(std::move(object), parent);
			}
		}
		if (overrides != nullptr)
		{
			// A parent is stored before its children, so the template's root is its first object
			// and sits at offset in this document.
			ApplyPatch(*overrides, offset, ChildPath(parentPath, copied.objects.front().name));
		}
	}

	// Applies an override object to the object at index and recurses through PatchChildren.
	// Objects are changed but never added, so indices stay valid. The path in messages keeps the
	// name the object was addressed by, even if this patch renames it.
	void ApplyPatch(const DocumentValue& patch, int index, const std::string& path)
	{
		for (const DocumentMember& member : patch.Members())
		{
			DocumentObject& object = document.objects[static_cast<size_t>(index)];
			if (member.key == "name")
			{
				if (!member.value.IsString())
				{
					Error(path, "\"name\": " + Expected("a string", member.value));
					continue;
				}
				object.name = member.value.AsString();
			}
			else if (member.key == "components")
			{
				PatchComponents(member.value, index, path);
			}
			else if (member.key == "children")
			{
				PatchChildren(member.value, index, path);
			}
			else
			{
				ApplyObjectKey(object, member, path);
			}
		}
	}

	void PatchComponents(const DocumentValue& patches, int index, const std::string& path)
	{
		if (!patches.IsObject())
		{
			Error(path, "\"components\" of an override: " + Expected("an object keyed by component type", patches));
			return;
		}
		for (const DocumentMember& patch : patches.Members())
		{
			auto& components = document.objects[static_cast<size_t>(index)].components;
			size_t target = 0;
			// The first component of the given type is taken; a second one of the same type cannot
			// be reached by an override.
			while (target < components.size() && components[target].type != patch.key)
			{
				++target;
			}
			if (target == components.size())
			{
				Error(path, "no component " + Quoted(patch.key) + " to override");
				continue;
			}
			if (!patch.value.IsObject())
			{
				Error(path, "component " + Quoted(patch.key) + ": " + Expected("an object of fields", patch.value));
				continue;
			}
			DocumentComponent& component = components[target];
			for (const DocumentMember& member : patch.value.Members())
			{
				if (member.key == "enabled")
				{
					SetEnabled(component, member.value, path);
				}
				else if (member.key == "type")
				{
					// Components are matched by type, and a new type would leave the fields copied
					// from the template belonging to something else.
					Error(path, "component " + Quoted(patch.key) + ": an override cannot change \"type\"");
				}
				else if (CheckReferenceSyntax(member.value, path, component.type, member.key))
				{
					SetField(component, member, index, target);
				}
			}
		}
	}

	// Replaces the field's value as a whole, without merging arrays or objects, or appends the
	// field when the component does not have it yet.
	void SetField(DocumentComponent& component, const DocumentMember& member, int index, size_t componentIndex)
	{
		size_t field = 0;
		while (field < component.fields.size() && component.fields[field].name != member.key)
		{
			++field;
		}
		if (field == component.fields.size())
		{
			component.fields.push_back(DocumentField{member.key, member.value});
		}
		else
		{
			component.fields[field].value = member.value;
		}
		// The new value was written in this document, so its references must be resolved here,
		// starting from the patched object. Fields that are not overridden keep their shifted
		// template targets.
		pending.push_back(PendingField{index, componentIndex, field});
	}

	void PatchChildren(const DocumentValue& patches, int index, const std::string& path)
	{
		if (!patches.IsObject())
		{
			Error(path, "\"children\" of an override: " + Expected("an object keyed by child name", patches));
			return;
		}
		for (const DocumentMember& patch : patches.Members())
		{
			// The lookup sees current names, so a child renamed by an earlier patch is found under
			// its new name. Among siblings with equal names the first one is patched.
			int child = FindChild(index, patch.key);
			if (child < 0)
			{
				Error(path, "no child " + Quoted(patch.key) + " to override");
			}
			else if (!patch.value.IsObject())
			{
				Error(ChildPath(path, patch.key), Expected("an override object", patch.value));
			}
			else
			{
				ApplyPatch(patch.value, child, ChildPath(path, patch.key));
			}
		}
	}

	// First child of parent (the top-level objects for -1) with this name; -1 when there is none.
	int FindChild(int parent, std::string_view name) const
	{
		const std::vector<int>& candidates =
			parent >= 0 ? document.objects[static_cast<size_t>(parent)].children : document.roots;
		for (int candidate : candidates)
		{
			if (document.objects[static_cast<size_t>(candidate)].name == name)
			{
				return candidate;
			}
		}
		return -1;
	}

	void ComputePaths()
	{
		// One forward pass is enough because a parent is stored before its children, so its path
		// is already complete when a child needs it.
		for (DocumentObject& object : document.objects)
		{
			object.path = object.parent >= 0
			                  ? ChildPath(document.objects[static_cast<size_t>(object.parent)].path, object.name)
			                  : object.name;
		}
	}

	// The object a {"ref": path} written on holder points to; -1 (with an error) when it names none.
	int ResolvePath(int holder, std::string_view path, std::string& problem) const
	{
		constexpr int Top = -1;
		// Resolution starts at the holder, so an empty path yields the holder itself, "Hinge" a
		// child, "../Lamp" a sibling, and "/Door/Hinge" a path from the top-level objects.
		int current = holder;
		std::string_view rest = path;
		if (!rest.empty() && rest.front() == '/')
		{
			current = Top;
			rest.remove_prefix(1);
			if (rest.empty())
			{
				problem = "names the top of the document, not an object";
				return -1;
			}
		}
		while (!rest.empty())
		{
			size_t slash = rest.find('/');
			std::string_view segment = rest.substr(0, slash);
			rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
			// Rejects doubled slashes and also a trailing one: for "Door/" the segment is "Door",
			// but a slash was found and nothing follows it.
			if (segment.empty() || (slash != std::string_view::npos && rest.empty()))
			{
				problem = "has an empty segment";
				return -1;
			}
			if (segment == "..")
			{
				if (current == Top)
				{
					problem = "goes above the document";
					return -1;
				}
				// The parent of a top-level object is -1, which equals Top, so ".." from there
				// leads to the root list. "../Lamp" then finds another top-level object, while
				// ".." alone is rejected after the loop.
				current = document.objects[static_cast<size_t>(current)].parent;
				continue;
			}
			int next = FindChild(current, segment);
			if (next < 0)
			{
				problem = "names no object (no " + Quoted(segment) + ")";
				return -1;
			}
			current = next;
		}
		if (current == Top)
		{
			problem = "names the top of the document, not an object";
			return -1;
		}
		return current;
	}

	// Walks a field value and stores the target's index in each reference it finds, next to the
	// original "ref" text. A path that fails to resolve is reported against the holder, and the
	// walk goes on to the remaining references.
	void ResolveReferences(DocumentValue& value, int holder, std::string_view type, std::string_view field)
	{
		if (std::vector<DocumentValue>* items = value.MutableItems())
		{
			for (DocumentValue& item : *items)
			{
				ResolveReferences(item, holder, type, field);
			}
			return;
		}
		if (const DocumentValue* path = value.Find("ref"))
		{
			std::string problem;
			int target = ResolvePath(holder, path->AsString(), problem);
			if (target < 0)
			{
				FieldError(document.objects[static_cast<size_t>(holder)].path, type, field,
				           "reference " + Quoted(path->AsString()) + " " + problem);
				return;
			}
			value.Set(std::string(ObjectIndexKey), DocumentValue::Integer(target));
			return;
		}
		if (std::vector<DocumentMember>* members = value.MutableMembers())
		{
			for (DocumentMember& member : *members)
			{
				ResolveReferences(member.value, holder, type, field);
			}
		}
	}
};

} // namespace

std::optional<ResolvedReference> ResolvedReference::Of(const DocumentValue& value)
{
	const DocumentValue* object = value.Find(ObjectIndexKey);
	if (value.Find("ref") == nullptr || object == nullptr || !object->IsInteger())
	{
		// An unresolved reference lacks the index key and yields none, just like an ordinary
		// value.
		return std::nullopt;
	}
	const DocumentValue* component = value.Find(ComponentIndexKey);
	return ResolvedReference{static_cast<int>(object->AsInteger()),
	                         component != nullptr ? static_cast<int>(component->AsInteger()) : -1};
}

std::optional<ObjectDocument> ObjectDocumentLoader::Load(std::string_view text, std::string_view file,
                                                         DocumentKind kind, const TemplateLookup& templates,
                                                         DocumentDiagnostics& diagnostics)
{
	DocumentReadResult read = DocumentReader::Read(text);
	if (!read.Ok())
	{
		// No loader exists yet at this point, so the file name is put in front here in the same
		// form Loader::Error uses.
		diagnostics.errors.push_back(std::string(file) + ": " + read.error);
		return std::nullopt;
	}
	return Load(*read.value, file, kind, templates, diagnostics);
}

std::optional<ObjectDocument> ObjectDocumentLoader::Load(const DocumentValue& root, std::string_view file,
                                                         DocumentKind kind, const TemplateLookup& templates,
                                                         DocumentDiagnostics& diagnostics)
{
	return Loader(file, templates, diagnostics).Run(root, kind);
}

} // namespace platform::core
