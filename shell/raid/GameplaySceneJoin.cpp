#include "shell/raid/GameplaySceneJoin.h"

#include "match/combat/ISettingsManager.h"
#include "match/combat/control/RaidPlayerSide.h"
#include "match/net/NetworkManager.h"
#include "match/world/GameplaySceneController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shell/Container.h"
#include "shell/ContainerHolder.h"
#include "shell/SignalBus.h"

#include <exception>
#include <string>

namespace Zarnok
{

GameplaySceneJoin::GameplaySceneJoin() = default;
GameplaySceneJoin::~GameplaySceneJoin() = default;

void GameplaySceneJoin::RegisterTypes()
{
	platform::core::DocumentTypes::RegisterComponent<GameplaySceneJoin>("GameplaySceneJoin",
	                                                                    "Zarnok.Raid.GameplaySceneJoin");
}

void GameplaySceneJoin::Awake()
{
	GameplaySceneController* controller = GetComponent<GameplaySceneController>();
	if (controller == nullptr)
	{
		platform::core::Log::Error("GameplaySceneJoin: no GameplaySceneController on its object");
		return;
	}
	scene = controller;
	initializedHandler = controller->OnManagersInitialized.AddCallable([this] { OnManagersInitialized(); });
	unloadHandler = controller->OnUnloadStarted.AddCallable([this] { OnUnloadStarted(); });
}

void GameplaySceneJoin::OnDestroy()
{
	OnUnloadStarted();
	if (GameplaySceneController* controller = scene.Get())
	{
		controller->OnManagersInitialized.Remove(initializedHandler);
		controller->OnUnloadStarted.Remove(unloadHandler);
	}
	scene = nullptr;
}

void GameplaySceneJoin::OnManagersInitialized()
{
	OnUnloadStarted();
	const GameplaySceneController::Dependencies& services = scene->Services();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto settings = container.Resolve<ISettingsManager>();
	if (settings == nullptr)
	{
		platform::core::Log::Error("GameplaySceneJoin: no settings manager; the hero has no control");
		return;
	}
	platform::core::SceneObject& cameraObject = platform::core::SceneObject::Create("HeroCamera");
	cameraObject.AddComponent<platform::render::Camera>();
	heroCamera = cameraObject;
	// Its own object: the listener's controller keeps it above the hero, the camera's rig behind.
	platform::core::SceneObject& listenerObject = platform::core::SceneObject::Create("HeroListener");
	listenerObject.AddComponent<platform::audio::AudioListener>();
	heroListener = listenerObject;

	RaidPlayerSide::Dependencies dependencies;
	dependencies.Weapons = {services.Room, services.UnitServices.Defs, services.UnitServices.Stats, services.Vitality,
	                        services.Storage};
	dependencies.Players = services.Players;
	dependencies.Units = services.Units;
	dependencies.Channel = &services.Network->Channel();
	// The container keeps the profile's modules and the settings alive while it serves them.
	dependencies.Items = container.Resolve<TavrikLib::SharedLogic::Modules::ItemsRoutingModule>().get();
	dependencies.Settings = settings.get();
	dependencies.SignalBus = container.Resolve<Kuv::SignalBus::SignalBus>();
	dependencies.Camera = &cameraObject.AddComponent<platform::render::FollowCamera>();
	dependencies.Listener = &listenerObject;
	try
	{
		playerSide = std::make_unique<RaidPlayerSide>(dependencies);
	}
	catch (const std::exception& error)
	{
		platform::core::Log::Error(std::string("GameplaySceneJoin: no player side: ") + error.what());
		OnUnloadStarted();
	}
}

void GameplaySceneJoin::OnUnloadStarted()
{
	playerSide.reset();
	for (platform::core::Handle<platform::core::SceneObject>* made : {&heroCamera, &heroListener})
	{
		if (platform::core::SceneObject* object = made->Get())
		{
			platform::core::EngineObject::Destroy(*object);
		}
		*made = nullptr;
	}
}

} // namespace Zarnok
