#pragma once

#include "platform/core/ObjectDocument.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{

class ObjectTemplate;

/// Errors and warnings found while loading a document; each text names the file and, where there is one, the
/// object path, component and field.
struct DocumentDiagnostics
{
	std::vector<std::string> errors;
	std::vector<std::string> warnings;

	bool HasErrors() const { return !errors.empty(); }
};

/// Scenes may hold any number of top-level objects; a template holds exactly one.
enum class DocumentKind
{
	Scene,
	Template
};

/// Reads the structure of scene and template documents: objects, transforms, rects, component entries, children,
/// template instances with their overrides (expanded here) and object references (resolved here). Component types
/// and field values are checked afterwards against the registry (DocumentValidator).
///
/// Format: {"objects": [object...]}; object = {"name", "tag", "layer", "active", "transform": {"position", "euler",
/// "scale"} or "rect": {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}, "components":
/// [{"type", "enabled", field: value...}], "children": [object...]} or a template instance {"template":
/// "Prefabs/X", "overrides": patch}. A patch holds "name", "tag", "layer", "active", "transform" or "rect" (only
/// the keys given), "components": {"<type>": {"enabled", field: value...}} for the first component of that type
/// and "children": {"<child name>": patch} for the first direct child of that name.
///
/// {"ref": "A/B"} paths start at the object holding the component (an override value: the patched object):
/// "" is that object, a name goes to the first child of that name, ".." to the parent; a leading "/" starts
/// above the document's top-level objects.
class ObjectDocumentLoader
{
public:
	/// Gives the loaded template at a resource path, or nullptr with the reason in error.
	using TemplateLookup =
		std::function<std::shared_ptr<const ObjectTemplate>(std::string_view path, std::string& error)>;

	/// Most objects one document may expand to. [Limit: 100000]
	static constexpr size_t MaxObjects = 100000;

	/// Parses text as a document of the given kind; file names it in messages. Returns none when any error was
	/// found (the errors are in diagnostics), never a partial document.
	static std::optional<ObjectDocument> Load(std::string_view text, std::string_view file, DocumentKind kind,
	                                          const TemplateLookup& templates, DocumentDiagnostics& diagnostics);
	/// Load from a value already read by DocumentReader.
	static std::optional<ObjectDocument> Load(const DocumentValue& root, std::string_view file, DocumentKind kind,
	                                          const TemplateLookup& templates, DocumentDiagnostics& diagnostics);
};

} // namespace platform::core
