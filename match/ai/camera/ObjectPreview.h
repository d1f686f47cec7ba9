#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventInterfaces.h"

#include <memory>
#include <vector>

namespace platform::core
{
class Transform;
}
namespace platform::render
{
class Camera;
}
namespace platform::tween
{
class Tween;
}

namespace CameraTools
{

/// A row of models under a root, one shown at a time: switching slides the new one in, a horizontal drag spins the
/// current one with inertia (decelerating more while held), and a zoom flies it into a close-view spot and back.
/// Unscaled time. Main thread only.
class ObjectPreview final : public platform::core::Component,
							public platform::ui::IBeginDragHandler,
							public platform::ui::IDragHandler,
							public platform::ui::IEndDragHandler,
							public platform::ui::IPointerClickHandler
{
public:
	enum class State
	{
		Idle = 0,
		Rotating = 1,
		Zooming = 2,
	};

	Event<> OnStartRotation;
	Event<> OnEndRotation;
	Event<> OnObjectZoomed;

	/// Set in the scene; the constructor's defaults.
	platform::core::Handle<platform::render::Camera> camera;
	float sensitivityX = 0.2f;
	float sensitivityY = 0.1f;
	float minDeltaAngleY = -15.0f;
	float maxDeltaAngleY = 25.0f;
	/// Degrees per second squared: while not held, while held; plus (speed x multiplier) squared, capped.
	float freeDeceleration = 90.0f;
	float holdDeceleration = 500.0f;
	float decelerationSpeedMultiplier = 0.06f;
	float maxAcceleration = 360000.0f;
	/// Degrees per second.
	float maxSpeed = 1080.0f;
	/// Seconds of the slide, parent and zoom animations.
	float moveTime = 0.8f;
	float cellSizeX = 2.0f;
	/// Scales the field of view to the screen's aspect at start (from 16:9).
	bool fitCameraToWidth = false;
	platform::core::Handle<platform::core::Transform> modelsRoot;
	platform::core::Handle<platform::core::Transform> closeViewModelRoot;
	std::vector<platform::core::Handle<platform::core::Transform>> models;
	/// Keeps added models where they are.
	bool freezePosition = false;

	/// Moves a model already listed to the end; places it in the row unless positions are frozen.
	void AddModel(platform::core::Transform& model);
	void ShowNext();
	void ShowPrev();
	void ShowIndex(int index);
	void ToggleZoom();

	bool IsZoomed() const { return isZoomed; }
	State CurrentState() const { return state; }
	int CurrentIndex() const { return currentIndex; }
	platform::core::Transform* CurrentModel() const { return currentModel; }
	float SpeedX() const { return speedX; }
	float AngleY() const { return angleY; }
	/// The vertical drag angle, kept within its bounds; nothing tilts by it.
	float AngleX() const { return angleX; }

	/// Spins the current model with the speed it has and decelerates it over deltaTime seconds.
	void Spin(float deltaTime);
	/// A drag of horizontal pointer delta dx over a frame of deltaTime seconds.
	void DragBy(float dx, float dy, float deltaTime);

	void OnBeginDrag(platform::ui::PointerEventData& eventData) override;
	void OnDrag(platform::ui::PointerEventData& eventData) override;
	void OnEndDrag(platform::ui::PointerEventData& eventData) override;
	void OnPointerClick(platform::ui::PointerEventData& eventData) override;

protected:
	void Start() override;
	void Update() override;
	void OnDestroy() override;

private:
	void FirstModel();
	void Show();
	void MoveToParent(platform::core::Transform& root, platform::math::Vector3 destination);
	void ApplyRotation();
	float RowX(int index) const { return cellSizeX * static_cast<float>(index); }

	bool inited = false;
	platform::core::Transform* currentModel = nullptr;
	int currentIndex = 0;
	int prevIndex = 0;
	std::shared_ptr<platform::tween::Tween> tweener;
	float speedX = 0.0f;
	float accelerateX = 0.0f;
	float angleX = 0.0f;
	float angleY = 0.0f;
	float sensX = 0.0f;
	float sensY = 0.0f;
	State state = State::Idle;
	bool isZoomed = false;
};

} // namespace CameraTools
