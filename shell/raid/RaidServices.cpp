/*
 * Registers the component types that raid scenes are built from, and puts the objects a raid needs
 * into the container. Register resolves the shared services, builds the network link with its
 * driver, and then fills one RaidConnection with pointers to the link's parts and to the services.
 * The connection owns few of these, so it relies on the container to keep the rest alive.
 */
#include "shell/raid/RaidServices.h"

#include "backend/client/RequestQueue.h"
#include "backend/client/SharedTime.h"
#include "match/combat/EquipmentManager.h"
#include "match/combat/StatsManager.h"
#include "match/combat/control/ControlComponentTypes.h"
#include "match/net/NetworkManager.h"
#include "match/world/RaidConnection.h"
#include "match/world/WorldComponentTypes.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavComponentTypes.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shared_logic/modules/MatchResultsModule.h"
#include "shell/core/Container.h"
#include "shell/core/ZarnokConfig.h"
#include "shell/raid/GameplaySceneJoin.h"
#include "shell/raid/RaidNetwork.h"
#include "ui/match/controls/ControlsComponentTypes.h"
#include "ui/match/markers/MarkersComponentTypes.h"
#include "ui/match/notifications/NotificationsComponentTypes.h"
#include "ui/match/objectives/ObjectivesComponentTypes.h"
#include "ui/match/overlays/OverlaysComponentTypes.h"
#include "ui/match/summary/SummaryComponentTypes.h"

#include <memory>

namespace Zarnok::RaidServices
{

namespace
{
constexpr const char* UnitTemplatePath = "Prefabs/Units/Unit";
} // namespace

void RegisterTypes()
{
	platform::physics::RegisterPhysicsComponentTypes();
	platform::nav::RegisterNavComponentTypes();
	RegisterWorldComponentTypes();
	RegisterControlComponentTypes();
	GameplaySceneJoin::RegisterTypes();
	UI::RegisterControlsComponentTypes();
	UI::RegisterOverlaysComponentTypes();
	UI::RegisterSummaryComponentTypes();
	UI::RegisterMarkersComponentTypes();
	UI::RegisterNotificationsComponentTypes();
	UI::RegisterObjectivesComponentTypes();
}

void Register(DependencyInjectionCore::Container& container, const platform::runtime::IClock& clock)
{
	const std::shared_ptr<ZarnokConfig> config = container.Resolve<ZarnokConfig>();
	const std::shared_ptr<Definitions> defs = container.Resolve<Definitions>();
	const std::shared_ptr<StatsManager> stats = container.Resolve<StatsManager>();
	// The queue may be missing: get() then gives null and the link passes no room token. The link
	// keeps the raw pointer, so the queue must stay alive for as long as the link is updated.
	const std::shared_ptr<TavrikLib::Backend::RequestQueue> queue =
		container.Resolve<TavrikLib::Backend::RequestQueue>();
	auto network = std::make_shared<RaidNetwork>(container, *config, *defs, clock, queue.get());
	// The driver shares ownership of the link and attaches it to the frame loop while being
	// constructed, so the link is serviced from here on. The persistent object keeps that going
	// across scene changes.
	platform::core::SceneObject::CreatePersistent("RaidNetwork").AddComponent<RaidNetworkDriver>(network);
	container.RegisterInstance<RaidNetwork>(network);
	// This shared_ptr points at the manager but shares the link's reference count. Whoever
	// resolves the manager thereby keeps the whole link alive, and the manager is not deleted
	// separately from it. The room client below is registered in the same way.
	container.RegisterInstance<Networking::NetworkManager>(
		std::shared_ptr<Networking::NetworkManager>(network, &network->Manager()));
	container.RegisterInstance<platform::room::RoomClient>(
		std::shared_ptr<platform::room::RoomClient>(network, &network->Client()));

	// Room, Network and Host point into the link without owning it; the link's own registration in
	// the container holds it.
	auto raid = std::make_shared<RaidConnection>();
	raid->Room = &network->Client();
	raid->Network = &network->Manager();
	raid->Host = &network->Host();
	// The container keeps the definitions and the stats and equipment managers alive while it serves the raid
	// connection.
	raid->Defs = defs.get();
	raid->Stats = stats.get();
	raid->Equipment = container.Resolve<EquipmentManager>().get();
	raid->UnitTemplate = platform::core::Resources::Load<platform::core::ObjectTemplate>(UnitTemplatePath);
	// The container keeps the core, and so its modules, alive while it serves the raid connection.
	raid->DailyQuests = container.Resolve<TavrikLib::SharedLogic::Modules::DailyQuestsModule>().get();
	raid->MatchResults = container.Resolve<TavrikLib::SharedLogic::Modules::MatchResultsModule>().get();
	raid->StartMatchTimeout = static_cast<float>(config->StartMatchTimeout());
	// Without a shared time NowTicks keeps its default value. When it is set, the lambda holds the
	// shared_ptr, so the time source lives as long as the connection does.
	if (const std::shared_ptr<TavrikLib::Backend::SharedTime> time =
	        container.Resolve<TavrikLib::Backend::SharedTime>())
	{
		raid->NowTicks = [time] { return time->Now().Ticks(); };
	}
	// Registered last, so that whoever resolves the connection finds its fields already filled.
	container.RegisterInstance<RaidConnection>(raid);
}

} // namespace Zarnok::RaidServices
