#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::core
{
class ObjectTemplate;
}
namespace platform::room
{
class RoomClient;
}
namespace TavrikLib::SharedLogic::Modules
{
class DailyQuestsModule;
class MatchResultsModule;
} // namespace TavrikLib::SharedLogic::Modules
namespace Zarnok::Networking
{
class INetworkManagerHost;
class NetworkManager;
} // namespace Zarnok::Networking

namespace Zarnok
{

class Definitions;
class EquipmentManager;
class StatsManager;

/// What the running client lends every raid: the room link and the services the raid's managers share. The
/// start-up registers one in the root container; a gameplay scene controller takes it when it loads. Every pointer
/// outlives the raids.
struct RaidConnection
{
	platform::room::RoomClient* Room = nullptr;
	Networking::NetworkManager* Network = nullptr;
	Networking::INetworkManagerHost* Host = nullptr;
	const Definitions* Defs = nullptr;
	const StatsManager* Stats = nullptr;
	/// Builds the firearms' stats with their passive buffs.
	const EquipmentManager* Equipment = nullptr;
	/// The template every unit is made from ("Prefabs/Units/Unit").
	std::shared_ptr<const platform::core::ObjectTemplate> UnitTemplate;
	/// The profile's modules a raid reports to; the shared-logic core owns them.
	const TavrikLib::SharedLogic::Modules::DailyQuestsModule* DailyQuests = nullptr;
	TavrikLib::SharedLogic::Modules::MatchResultsModule* MatchResults = nullptr;
	/// SharedTime::Now in 100 ns ticks.
	std::function<int64_t()> NowTicks;
	/// Seconds; ZarnokConfig::StartMatchTimeout.
	float StartMatchTimeout = 30.0f;
};

} // namespace Zarnok
