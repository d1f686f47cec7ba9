#pragma once

#include "libs/utils/Event.h"
#include "match/world/UnitController.h"

#include <cstdint>

namespace platform::room
{
class RoomClient;
struct MessageInfo;
} // namespace platform::room

namespace Zarnok
{

/// How watchful a mob is.
enum class MobAttentionMode : uint8_t
{
	Idle = 0,
	Curious = 1,
	Agressive = 2,
};

/// The controller of a mob. Its attention mode is decided by the client that runs the mob's AI (the controller of
/// its view) and reaches every client by the remote call "SetAttentionModeRPC"; until the AI joins the mob stands.
/// Main thread only.
class MonsterController final : public UnitController
{
public:
	static constexpr const char* SetAttentionModeRpcName = "SetAttentionModeRPC";

	/// Registers the remote call on the unit's view; room must outlive the controller. Call once the unit is
	/// built.
	void Initialize(platform::room::RoomClient& room);

	/// Sends "SetAttentionModeRPC" with mode to every client of the room, this one included, when mode differs from
	/// the current one. False when nothing was sent (same mode, not initialised, or the room refused).
	bool SetAttentionMode(MobAttentionMode mode);
	/// Sets the mode and raises onAttentionModeChanged when it differs; what the remote call runs on every client.
	void SetAttentionModeRPC(MobAttentionMode mode);
	MobAttentionMode AttentionMode() const { return attentionMode; }

	/// The new mode, on every client.
	Event<MobAttentionMode> onAttentionModeChanged;

private:
	/// Takes the remote call only from the client controlling the mob's view, with a known mode.
	void OnAttentionModeCall(int32_t mode, const platform::room::MessageInfo& info);

	platform::room::RoomClient* room = nullptr;
	MobAttentionMode attentionMode = MobAttentionMode::Idle;
};

} // namespace Zarnok
