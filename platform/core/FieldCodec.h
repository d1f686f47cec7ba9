#pragma once

#include "platform/core/DocumentValue.h"
#include "platform/runtime/TypeId.h"

#include <string>
#include <string_view>

namespace platform::core
{

class Component;
class SceneObject;
struct ObjectDocument;

/// What a field converter sees of the document it reads: the expanded document (references index into it) and,
/// when objects are being instantiated, the live objects and components made for it. While a document is only
/// checked (at load), nothing is live and nothing is loaded: converters check the value's shape alone.
class FieldReadContext
{
public:
	virtual ~FieldReadContext() = default;

	/// The document whose resolved references values carry; an empty document for configuration assets.
	virtual const ObjectDocument& Document() const = 0;
	/// True while values are only checked: resources and assets are not loaded, no object is live.
	virtual bool IsCheckOnly() const = 0;
	/// The live object made for document object index; nullptr when none is (checking, configuration assets).
	virtual SceneObject* LiveObject(int index) const = 0;
	/// The live component made for component entry `component` of document object `object`; nullptr when not live
	/// or out of range.
	virtual Component* LiveComponent(int object, int component) const = 0;
	/// Unknown fields of nested records: an error when true, a warning (Warning) when false.
	virtual bool StrictFields() const = 0;
	/// Reports a problem that does not stop the read (an unknown field in the game).
	virtual void Warning(std::string text) const = 0;
};

/// How a copy re-points references: an original inside the copied subtree maps to its copy, anything else to
/// itself.
class ReferenceRemap
{
public:
	virtual ~ReferenceRemap() = default;
	virtual SceneObject* MapObject(SceneObject* original) const = 0;
	virtual Component* MapComponent(Component* original) const = 0;
};

/// Type-erased operations on a field of one C++ type (the field registry's TypeId), made by FieldCodecs::Ensure.
struct FieldCodec
{
	/// Reads value into the field at `field` (nullptr: check only). On failure returns false with the reason in
	/// error and leaves the field unchanged.
	bool (*Read)(const DocumentValue& value, void* field, const FieldReadContext& context,
	             std::string& error) = nullptr;
	/// *target = *source, both fields of this type.
	void (*Assign)(const void* source, void* target) = nullptr;
	/// Re-points the references held in the field; nullptr for types that hold none.
	void (*Remap)(void* field, const ReferenceRemap& remap) = nullptr;
};

/// The converters of field types by TypeId. Entries are added by FieldCodecs::Ensure<M>() (ReferenceFieldTraits.h) when
/// a document type registers a field of type M; main thread, at start-up.
class FieldCodecs
{
public:
	/// The converter of the type; nullptr when no field of that type was ever registered.
	static const FieldCodec* Find(runtime::TypeId type);
	/// Adds the converter of a type, or keeps the one already there; returns the stored one.
	static const FieldCodec& Add(runtime::TypeId type, const FieldCodec& codec);

	template <class M>
	static const FieldCodec& Ensure();
};

} // namespace platform::core
