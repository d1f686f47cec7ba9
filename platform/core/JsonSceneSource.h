#pragma once

#include "platform/core/ISceneSource.h"

#include <string_view>

namespace platform::core
{

/// The game's scene source: scene name "Gameplay" reads the document "Scenes/Gameplay.json" under the resource
/// root (see ObjectDocumentLoader for the format), expands its templates, validates it, and creates its objects in
/// document order (depth first, sibling order). A refused name, a missing file or a document with errors builds
/// nothing and returns false, with every problem logged. Main thread.
class JsonSceneSource final : public ISceneSource
{
public:
	/// Folder of the scene documents under the resource root.
	static constexpr std::string_view Folder = "Scenes";

	bool Populate(std::string_view sceneName, Scene& scene) override;
};

} // namespace platform::core
