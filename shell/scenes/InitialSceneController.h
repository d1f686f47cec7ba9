#pragma once

#include "shell/core/SceneController.h"

#include <memory>

namespace TavrikLib::SharedLogic::Modules
{
class UserIdentityModule;
}

namespace Zarnok::UI
{
class FlowController;
}
namespace Zarnok::Networking
{
class NetworkManager;
}

namespace Zarnok
{

class AppManager;

/// The initial scene's controller: once the scene has loaded, a player who passed the gameplay tutorial goes to the
/// meta scene; a new player goes behind the scene-loading window straight into the tutorial raid.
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
	std::shared_ptr<Networking::NetworkManager> network;
	std::shared_ptr<UI::FlowController> flow;
};

} // namespace Zarnok
