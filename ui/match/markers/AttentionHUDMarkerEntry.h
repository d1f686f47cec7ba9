#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "ui/match/markers/HUDMarkerEntry.h"

namespace Zarnok
{
class MonsterController;
enum class MobAttentionMode : uint8_t;
} // namespace Zarnok

namespace Zarnok::UI
{

class AttentionMarkersController;

/// A mob's attention sign (on the mob unit's object): while enabled it follows the mob's attention mode, queues
/// itself with the root container's attention controller when the mob turns curious or aggressive and is dropped
/// (hidden) when it calms down. Shown once the controller reveals it. Main thread only.
class AttentionHUDMarkerEntry final : public HUDMarkerEntry
{
public:
	/// Set by the attention controller.
	bool ShowMarker = false;

	bool Show() const override { return ShowMarker; }
	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }
	/// The mob's controller on the entry's object; nullptr when none.
	MonsterController* Monster() const;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnAttentionModeChanged(MobAttentionMode mode);

	platform::core::Handle<MonsterController> monster;
	platform::core::Handle<AttentionMarkersController> controller;
	Event<MobAttentionMode>::Handler modeHandler;
};

} // namespace Zarnok::UI
