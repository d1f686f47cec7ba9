#pragma once

#include "backend/protocol/BackendWireTypes.h"
#include "platform/runtime/OrderedMap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TavrikLib::ServerShared
{

struct Achievement
{
	platform::runtime::DateTime Time;
	std::string DefId;
	int32_t SlotId = 0;
};

struct PlayerTitle
{
	platform::runtime::DateTime Time;
	std::string DefId;
};

/// The public profile a profile store keeps for a player.
struct ProfileDTO
{
	platform::runtime::Guid PlayerId;
	/// Set by whoever creates or changes the profile (no clock is read here).
	platform::runtime::DateTime UpdateTime;
	std::vector<Achievement> Achievements;
	std::optional<PlayerTitle> Title;
	platform::runtime::OrderedMap<std::string, std::string> StrStats;
	platform::runtime::OrderedMap<std::string, int64_t> IntStats;
	bool IsBot = false;
	std::string Nick;
	std::string Avatar;
	std::string Country;
	int32_t Level = 0;
	/// Never expires unless set.
	platform::runtime::DateTime Expiry = platform::runtime::DateTime::MaxValue();
	platform::runtime::Guid CreatedBy;
	int32_t Version = 0;
	platform::runtime::OrderedMap<std::string, std::vector<uint8_t>> BinStats;
};

struct ProfileDTOArray
{
	std::vector<ProfileDTO> Array;
};

/// A profile store's interface; nothing in the program implements it.
class IProfileStorageCallback
{
public:
	virtual ~IProfileStorageCallback() = default;
	virtual void Get(const platform::runtime::Guid& playerId, std::function<void(bool, const ProfileDTO&)> done) = 0;
	virtual void Get(const std::vector<platform::runtime::Guid>& playerIds,
	                 std::function<void(bool, const std::vector<ProfileDTO>&)> done) = 0;
	virtual void Put(const std::vector<ProfileDTO>& profiles, std::function<void(bool)> done) = 0;
};

} // namespace TavrikLib::ServerShared
