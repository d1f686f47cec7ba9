#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Gradient.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/match/markers/HUDMarkerWidget.h"

#include <memory>
#include <vector>

namespace platform::core
{
class SceneObject;
}
namespace platform::tween
{
class Tween;
}
namespace platform::ui
{
class Graphic;
class RectTransform;
} // namespace platform::ui
namespace Zarnok
{
class ExterminationManager;
class ExtractionManager;
class ExtractionZone;
class Objective;
class Unit;
} // namespace Zarnok

namespace Zarnok::UI
{

class UITweenerGroup;

/// An extraction zone's marker: a pin toward the zone off screen, the extermination's warning or danger
/// animation while the local player is not extracting there alone, and the contest colours recomputed from the
/// zone's contestants on every enter and exit: the active colour for none, the player's blinking gradient while
/// the local player is alone in it, else the enemy's. Main thread only.
class ExtractionMarkerWidget final : public HUDMarkerWidget, public OlvernLib::UI::IAngleDisplayerWidget
{
public:
	/// Which looped animation runs.
	enum class Animation
	{
		None,
		Warning,
		Danger,
	};
	/// Which colours the graphics show.
	enum class ContestLook
	{
		Active,
		ContestedByEnemy,
		ContestedByPlayer,
	};

	/// Set in the template.
	platform::core::Handle<platform::ui::RectTransform> pinPivot;
	std::vector<platform::core::Handle<platform::ui::Graphic>> graphics;
	std::vector<platform::core::Handle<platform::core::SceneObject>> compassDirectionObjects;
	platform::math::Color activeColor{1.0f, 1.0f, 1.0f, 1.0f};
	platform::core::Gradient contestedByEnemyColor;
	platform::core::Gradient contestedByPlayerColor;
	float contestedBlinkDuration = 0.5f;
	platform::core::Handle<UITweenerGroup> popUpAnimator;
	platform::core::Handle<UITweenerGroup> warningAnimator;
	platform::core::Handle<UITweenerGroup> dangerAnimator;

	int SortingOrder() const override { return 1; }
	/// Logs "Missing component of type 'ExtractionZone'!" for an entry off a zone.
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
	void Unbind(OlvernLib::UI::MarkerEntry& entry) override;
	void SwitchMode(OlvernLib::UI::MarkerModes mode) override;
	void DisplayAngle(float angle) override;

	void OnWarning();
	void OnDanger();
	bool LocalPlayerIsContesting() const { return localPlayerIsContesting; }
	Animation RunningAnimation() const { return animation; }
	ContestLook Look() const { return look; }
	ExtractionZone* Zone() const { return zone.Get(); }

protected:
	void Awake() override;
	void Start() override;
	void OnDestroy() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnContestChanged(Objective& objective, Unit& unit);
	void ApplyContest();
	void SetLook(ContestLook value);
	void SetLocalPlayerIsContesting(bool value);
	void ResumeExterminationAnimation();
	void Play(Animation value);
	void KillBlinks();

	platform::core::Handle<ExtractionManager> extraction;
	platform::core::Handle<ExterminationManager> extermination;
	platform::core::Handle<ExtractionZone> zone;
	std::vector<std::shared_ptr<platform::tween::Tween>> contestedBlinkTweens;
	bool localPlayerIsContesting = false;
	Animation animation = Animation::None;
	ContestLook look = ContestLook::Active;
	Event<Objective&, Unit&>::Handler enterHandler;
	Event<Objective&, Unit&>::Handler exitHandler;
	Event<>::Handler warningHandler;
	Event<>::Handler dangerHandler;
};

} // namespace Zarnok::UI
