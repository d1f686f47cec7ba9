#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <memory>

namespace platform::core
{
class SceneObject;
}
namespace platform::tween
{
class Sequence;
}
namespace OlvernLib::UI
{
class ValueLabel;
class WidgetAnimator;
} // namespace OlvernLib::UI

namespace Zarnok
{
class ExtractionManager;
class ExtractionZone;
class Objective;
class PlayersManager;
class Unit;
} // namespace Zarnok

namespace Zarnok::UI
{

/// The raid's way out on the Overlay layer: its template holds the extermination timer, the zone list, the time left
/// to extract (shown while the local hero stands in an extraction zone), the danger-zone sign and a short extraction
/// hint that plays once when the overlay starts. Main thread only.
class ObjectivesOverlay final : public AScreen
{
public:
	/// Set in the template.
	platform::core::Handle<OlvernLib::UI::WidgetAnimator> extractionTimerAnimator;
	platform::core::Handle<OlvernLib::UI::ValueLabel> extractionTimerLabel;
	platform::core::Handle<platform::core::SceneObject> dangerZoneObject;
	platform::core::Handle<platform::ui::CanvasGroup> extractionHintCanvas;

	/// Shows the hint: after 1 s it fades in, stays 2 s and fades out; a running hint stops first.
	void RunExtractionHintSequence();
	/// Stops and hides the hint, and keeps it from playing when the overlay starts.
	void DisableExtractionHintSequence();
	/// Lets the hint play again and runs it.
	void ForceExtractionHintSequence();

	/// The zone the local hero is extracting in; null while not extracting.
	ExtractionZone* CurrentExtractionZone() const { return crntExtractionZone.Get(); }
	bool IsExtracting() const { return isExtracting; }
	bool HintRunning() const;

protected:
	void Start() override;
	void LateUpdate() override;
	void OnDisable() override;
	void OnDestroy() override;

private:
	void OnUnitEntersBounds(Objective& objective, Unit& unit);
	void OnUnitExitsBounds(Objective& objective, Unit& unit);
	void OnDangerZoneFlagChanged(bool inside);
	void StopHint();

	platform::core::Handle<ExtractionManager> extractionManager;
	platform::core::Handle<PlayersManager> playersManager;
	platform::core::Handle<ExtractionZone> crntExtractionZone;
	bool isExtracting = false;
	std::shared_ptr<platform::tween::Sequence> extractionHintSequence;
	bool extractionHintEnabled = true;
	Event<Objective&, Unit&>::Handler entersHandler;
	Event<Objective&, Unit&>::Handler exitsHandler;
	Event<bool>::Handler dangerZoneHandler;
};

} // namespace Zarnok::UI
