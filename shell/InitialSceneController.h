#pragma once

#include "shell/SceneController.h"

#include <memory>

namespace TavrikLib::SharedLogic::Modules
{
class UserIdentityModule;
}

namespace Zarnok
{

class AppManager;

/// The initial scene's controller: once the scene has loaded, a player who passed the gameplay tutorial goes to the
/// meta scene; a new player's path into the tutorial raid ends, while that raid is not in the game, as a failed
/// raid load does: back to the meta scene with the connection-error box.
class InitialSceneController final : public SceneController
{
public:

	/// Registers the component for scene documents ("InitialSceneController"). Once per process.
	static void RegisterTypes();

	void OnLoadSucceded() override;

protected:
	/// Resolves the services, then two frames, then Success.
	platform::core::Routine LoadRoutine() override;

private:
	std::shared_ptr<AppManager> appManager;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::UserIdentityModule> identity;
};

} // namespace Zarnok
