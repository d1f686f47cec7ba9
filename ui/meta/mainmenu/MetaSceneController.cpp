/*
 * Drives the meta scene through loading, success and unloading. LoadRoutine resolves the flow
 * controller and opens the main menu, OnLoadSucceded applies the saved sound and music levels and
 * starts the menu playlist, and UnloadRoutine closes the screens through the same flow controller.
 * The flow resolved during loading is kept for unloading.
 */
#include "ui/meta/mainmenu/MetaSceneController.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/PlaylistController.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Preferences.h"
#include "platform/math/Mathf.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/mainmenu/PlaylistMusicVolume.h"

namespace Zarnok::UI
{
namespace
{

bool IsZero(float value)
{
	return platform::math::Mathf::Approximately(value, 0.0f);
}

} // namespace

void MetaSceneController::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<MetaSceneController>("MetaSceneController",
		                                                                      "Zarnok.UI.MetaSceneController")
			.Field("playlistController", &MetaSceneController::playlistController);
		return true;
	}();
	(void)registered;
}

platform::core::Routine MetaSceneController::LoadRoutine()
{
	SetLoadStatus(SceneLoadStatus::InProgress);
	co_await platform::core::WaitFrame{};
	flow = DependencyInjectionCore::ContainerHolder::Container().Resolve<FlowController>();
	if (flow != nullptr)
	{
		flow->GoToMainMenu();
	}
	// The menu gets a frame after it is opened before the load is reported as a success.
	co_await platform::core::WaitFrame{};
	SetLoadStatus(SceneLoadStatus::Success);
}

void MetaSceneController::OnLoadSucceded()
{
	const platform::core::Preferences& preferences = platform::core::Preferences::Current();
	const float sounds = preferences.GetFloat(SoundsPreference, DefaultSounds);
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		// A level of about zero also mutes: a saved 0 gives muted at volume 0, while the default
		// 0.5 gives unmuted at volume 0.5.
		audio->SetMuted(IsZero(sounds));
		audio->SetMasterVolume(sounds);
	}
	const float music = preferences.GetFloat(MusicPreference, DefaultMusic);
	platform::audio::PlaylistController::SetPlaylistMasterVolume(music);
	if (playlistController)
	{
		playlistController->StartPlaylist(MenuPlaylist);
		// The playlist itself stays at full volume, so the player's level, 0.2 by default, is
		// applied once, by the playlist master volume.
		playlistController->SetVolume(1.0f);
		playlistController->SetMuted(IsZero(music));
		// The settings screen's music slider reaches the playlist through the root container.
		DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<IMusicVolume>(
			std::make_shared<PlaylistMusicVolume>(playlistController));
	}
}

platform::core::Routine MetaSceneController::UnloadRoutine()
{
	// The flow is null when loading never got as far as resolving it, and then there are no
	// screens to close.
	if (flow != nullptr)
	{
		flow->ShowLoading(false);
		flow->ClearScreens_Meta();
	}
	co_await platform::core::WaitFrame{};
}

} // namespace Zarnok::UI
