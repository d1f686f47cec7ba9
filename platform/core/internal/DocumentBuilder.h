#pragma once

#include "platform/core/ObjectDocument.h"

#include <vector>

namespace platform::core
{
class SceneObject;
class Transform;
} // namespace platform::core

namespace platform::core::internal
{

/// How BuildDocument treats the document's top-level objects.
enum class RootActivation
{
	/// As the document says (objects of a scene that is still loading do not wake yet).
	AsWritten,
	/// Inactive, so that nothing wakes before the caller has placed them and set their active flag.
	Held,
};

/// Creates every object of a validated document in document order (depth first, sibling order) under parent
/// (nullptr: roots of the scene being populated or the active scene), adds the components, then sets their fields.
/// Returns the live objects by document index. Field problems left after validation (a resource that fails to
/// load) are logged; the rest is still built.
std::vector<SceneObject*> BuildDocument(const ObjectDocument& document, Transform* parent, RootActivation roots);

} // namespace platform::core::internal
