/*
 * Keeps a mob's attention mode in step across the room. SetAttentionMode only sends; the field
 * changes when the call arrives at the handler registered by Initialize, passes the checks of
 * OnAttentionModeCall and reaches SetAttentionModeRPC. Until Initialize has run, a send returns
 * false.
 */
#include "match/world/MonsterController.h"

#include "match/world/Unit.h"
#include "platform/core/Log.h"
#include "platform/room/NetworkView.h"
#include "platform/room/RoomClient.h"

#include <array>
#include <string>

namespace Zarnok
{

void MonsterController::Initialize(platform::room::RoomClient& roomClient)
{
	room = &roomClient;
	if (Unit* unit = GetUnit())
	{
		unit->NetworkView().RegisterRpc(
			SetAttentionModeRpcName,
			[this](std::span<const platform::room::RpcArgument> arguments, const platform::room::MessageInfo& info)
			{
				// A wrong argument count or type becomes -1, which the range check drops and logs.
				const int32_t* mode = arguments.size() == 1 ? std::get_if<int32_t>(&arguments[0]) : nullptr;
				OnAttentionModeCall(mode != nullptr ? *mode : -1, info);
			});
	}
}

bool MonsterController::SetAttentionMode(MobAttentionMode mode)
{
	Unit* unit = GetUnit();
	// The mode is compared with the last one received, so asking again before the call is
	// delivered sends it again.
	if (mode == attentionMode || room == nullptr || unit == nullptr)
	{
		return false;
	}
	const std::array<platform::room::RpcArgument, 1> arguments{static_cast<int32_t>(mode)};
	return room->Rpc(unit->NetworkView(), SetAttentionModeRpcName, platform::room::TargetGroup::All, 0, arguments);
}

void MonsterController::SetAttentionModeRPC(MobAttentionMode mode)
{
	if (mode == attentionMode)
	{
		return;
	}
	// Stored before the event, so a listener that reads AttentionMode gets the new value.
	attentionMode = mode;
	onAttentionModeChanged.Raise(mode);
}

void MonsterController::OnAttentionModeCall(int32_t mode, const platform::room::MessageInfo& info)
{
	const Unit* unit = GetUnit();
	// The range is checked on the integer, before the cast: 0 to 2 pass, 3 is dropped.
	if (unit == nullptr || info.SenderActor != unit->NetworkView().ControllerActor() || mode < 0 ||
	    mode > static_cast<int32_t>(MobAttentionMode::Agressive))
	{
		platform::core::Log::Warning("MonsterController: dropped " + std::string(SetAttentionModeRpcName) +
		                             " from actor " + std::to_string(info.SenderActor) + " with mode " +
		                             std::to_string(mode));
		return;
	}
	SetAttentionModeRPC(static_cast<MobAttentionMode>(mode));
}

} // namespace Zarnok
