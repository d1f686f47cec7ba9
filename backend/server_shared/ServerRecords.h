#pragma once

#include "backend/protocol/BackendEnums.h"
#include "backend/protocol/BackendWireTypes.h"
#include "backend/protocol/Request.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TavrikLib::ServerShared
{

/// One decoded call as a backend handler receives it.
struct ServerRequest
{
	S::Request Request;
	S::NullableBytes Data;
	S::NullableBytes State;
	std::string HostAddr;
};

/// What a backend handler returns, to be put into a Response and DataCollection.
struct ServerResponse
{
	S::ResponseCode ResponseCode{};
	platform::runtime::Guid PlayerId;
	S::NullableBytes Data;
	S::NullableBytes ActualUserProfile;
	S::NullableString DebugInfo;
	S::NullableBytes Token;
	int32_t ShortId = 0;
};

struct LeaderboardTopQuery
{
	std::string LeaderboardName;
	int32_t Count = 0;
};

struct ConflictResultPoints
{
	std::string Team;
	int32_t Points = 0;
};

/// The outcome of a global conflict for one player.
struct ConflictResult
{
	std::string ConflictId;
	std::string WinnerTeam;
	std::string MyTeam;
	int32_t MyPlace = 0;
	int32_t MySector = 0;
	std::vector<ConflictResultPoints> ResultPoints;
	std::string TeamRewardId;
	std::string LeaderboardRewardId;
};

} // namespace TavrikLib::ServerShared
