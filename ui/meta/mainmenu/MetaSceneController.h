#pragma once

#include "platform/core/Handle.h"
#include "shell/core/SceneController.h"

#include <memory>

namespace platform::audio
{
class PlaylistController;
}

namespace Zarnok::UI
{

class FlowController;

/// The meta scene's controller: its load opens the main menu, its success sets up the mixer and the menu music
/// from the player's sound and music preferences, its unload hides the loading window and closes the meta
/// screens. Main thread only.
class MetaSceneController final : public SceneController
{
public:
	static constexpr const char* MenuPlaylist = "Menu";
	static constexpr const char* SoundsPreference = "Sounds";
	static constexpr float DefaultSounds = 0.5f;
	static constexpr const char* MusicPreference = "Music";
	static constexpr float DefaultMusic = 0.2f;

	/// Registers the component for scene documents ("MetaSceneController": "playlistController"). Once per
	/// process.
	static void RegisterTypes();

	/// The scene's music.
	platform::core::Handle<platform::audio::PlaylistController> playlistController;

	void OnLoadSucceded() override;

protected:
	platform::core::Routine LoadRoutine() override;
	platform::core::Routine UnloadRoutine() override;

private:
	std::shared_ptr<FlowController> flow;
};

} // namespace Zarnok::UI
