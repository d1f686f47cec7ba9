#pragma once

#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SharedLogicModule.h"

namespace TavrikLib::SharedLogic::Modules
{

/// Wire: [nil, RoomSettings_FillWithBots]; true is 92 c0 c3.
struct SettingsModuleState
{
	bool RoomSettings_FillWithBots = false;
};
ZARNOK_WIRE_RECORD(SettingsModuleState, ZARNOK_WIRE_KEY(1, RoomSettings_FillWithBots));

/// The developer lobby's stored choice whether a hosted room is filled with bots.
class SettingsModule : public SharedLogicBase::SharedLogicModule<SettingsModuleState>
{
public:
	explicit SettingsModule(SharedLogicBase::ModuleContext& context) : SharedLogicModule(context) {}

	void SetFillRoomWithBots(bool value)
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		State.RoomSettings_FillWithBots = value;
	}
	bool RoomSettings_FillWithBots() const { return State.RoomSettings_FillWithBots; }
};

} // namespace TavrikLib::SharedLogic::Modules
