#pragma once

#include "platform/core/ObjectDocumentLoader.h"

namespace platform::core
{

/// Checks an expanded document against the component registry: every component type is registered, every field
/// is a serialisable field of it, every value converts (shape only: nothing is created), and every component
/// reference ({"ref", "component"}) names a component on its target. Main thread.
class DocumentValidator
{
public:
	/// Unknown fields are errors when strict (tests, the default) and warnings in the game, which turns this off;
	/// a warned field is dropped from the document.
	static void SetStrictFields(bool strict);
	static bool StrictFields();

	/// Adds every problem to diagnostics (errors name the file, object path, component and field) and resolves
	/// component references in place.
	static void Validate(ObjectDocument& document, DocumentDiagnostics& diagnostics);
};

} // namespace platform::core
