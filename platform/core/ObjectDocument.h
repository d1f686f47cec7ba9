#pragma once

#include "platform/core/DocumentValue.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::core
{

/// Local pose of a document object: position, Euler angles in degrees, scale.
struct TransformValues
{
	math::Vector3 position = math::Vector3::Zero();
	math::Vector3 euler = math::Vector3::Zero();
	math::Vector3 scale = math::Vector3::One();
};

/// Rect-transform values of a UI object as written; the UI library applies them (see DocumentObject::rect).
struct RectValues
{
	math::Vector2 anchorMin{0.5f, 0.5f};
	math::Vector2 anchorMax{0.5f, 0.5f};
	math::Vector2 pivot{0.5f, 0.5f};
	math::Vector2 anchoredPosition = math::Vector2::Zero();
	math::Vector2 sizeDelta{100.0f, 100.0f};
};

/// One field value of a document component, in document order.
struct DocumentField
{
	std::string name;
	DocumentValue value;
};

/// One component entry of a document object.
struct DocumentComponent
{
	/// A registered component type name.
	std::string type;
	bool enabled = true;
	std::vector<DocumentField> fields;
};

/// One object of an expanded document. Objects of a document are stored depth first in sibling order, which is
/// also their creation order; a parent always comes before its children.
struct DocumentObject
{
	std::string name;
	std::string tag = "Untagged";
	/// [Limit: 0..31]
	int layer = 0;
	bool active = true;
	TransformValues transform;
	/// Present for UI objects written with "rect" instead of "transform"; kept as parsed for the UI library.
	std::optional<RectValues> rect;
	std::vector<DocumentComponent> components;
	/// Index of the parent in ObjectDocument::objects; -1 for a top-level object.
	int parent = -1;
	std::vector<int> children;
	/// "Root/Child/Leaf" inside the document, for messages.
	std::string path;
};

/// A scene or template document with every template instance expanded and every {"ref": ...} resolved.
/// References inside field values carry their target as "#object" (index into objects) and, for component
/// references, "#component" (index into that object's components); see ResolvedReference.
struct ObjectDocument
{
	/// The resource file the document came from ("Prefabs/Door.json"), for messages.
	std::string file;
	std::vector<DocumentObject> objects;
	/// Indices of the top-level objects in document order.
	std::vector<int> roots;
};

/// The target of a resolved {"ref": ...} value.
struct ResolvedReference
{
	int object = -1;
	/// -1 for a reference to the object itself.
	int component = -1;

	/// The target of value when it is a resolved reference object; none for anything else.
	static std::optional<ResolvedReference> Of(const DocumentValue& value);
};

} // namespace platform::core
