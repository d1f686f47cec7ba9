/*
 * Turns a scene name into a document path, loads the document, logs its diagnostics, and builds
 * the objects only if loading gave a document.
 */
#include "platform/core/JsonSceneSource.h"

#include "platform/core/Log.h"
#include "platform/core/internal/DocumentBuilder.h"
#include "platform/core/internal/DocumentLoading.h"

#include <string>

namespace platform::core
{

bool JsonSceneSource::Populate(std::string_view sceneName, Scene& /*scene*/)
{
	DocumentDiagnostics diagnostics;
	std::string path = std::string(Folder) + "/" + std::string(sceneName);
	std::optional<ObjectDocument> document = internal::LoadObjectDocument(path, DocumentKind::Scene, diagnostics);
	for (const std::string& line : diagnostics.warnings)
	{
		Log::Warning("Scene " + std::string(sceneName) + ": " + line);
	}
	for (const std::string& line : diagnostics.errors)
	{
		Log::Error("Scene " + std::string(sceneName) + ": " + line);
	}
	// Tested after the logging loops, so a failed load still reports its reasons.
	if (!document)
	{
		return false;
	}
	// The scene parameter is unused because objects created during Populate already land in that
	// scene.
	internal::BuildDocument(*document, nullptr, internal::RootActivation::AsWritten);
	return true;
}

} // namespace platform::core
