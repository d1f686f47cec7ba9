#pragma once

#include "platform/core/ObjectDocumentLoader.h"

#include <optional>
#include <string_view>

namespace platform::core::internal
{

/// Reads the document at resource path + ".json", expands its templates (through the resource cache) and
/// validates it. None with the reasons in diagnostics when the file is refused, missing or has errors.
std::optional<ObjectDocument> LoadObjectDocument(std::string_view path, DocumentKind kind,
                                                 DocumentDiagnostics& diagnostics);

} // namespace platform::core::internal
