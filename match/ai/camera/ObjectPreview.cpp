/*
 * Keeps a list of model transforms and animates which one is in view, how it is turned and which
 * root it hangs under. Drags become speedX, which Update integrates through Spin into angleY, and
 * ApplyRotation writes that angle to the models. ShowIndex updates both indices before Show slides
 * the two models. ToggleZoom and OnBeginDrag act only from the Idle state, to which a finished
 * tween or drag returns. Start copies the sensitivities that drags use, so it has to run first.
 */
#include "match/ai/camera/ObjectPreview.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace CameraTools
{

using platform::core::Transform;
using platform::math::Mathf;
using platform::math::Vector3;
namespace tween = platform::tween;

namespace
{

constexpr float ReferenceAspect = 16.0f / 9.0f;

// Zero counts as positive.
float SignOf(float value)
{
	return value < 0.0f ? -1.0f : 1.0f;
}

} // namespace

void ObjectPreview::Start()
{
	sensX = sensitivityX;
	sensY = sensitivityY;
	if (fitCameraToWidth && camera != nullptr && camera->PixelHeight() > 0)
	{
		const float aspect = static_cast<float>(camera->PixelWidth()) / static_cast<float>(camera->PixelHeight());
		// On a 4:3 screen the aspect is 1.333, so a field of view of 60 becomes 60 x 1.778 / 1.333
		// = 80; screens wider than 16:9 get a smaller one.
		camera->SetFieldOfView(camera->FieldOfView() * ReferenceAspect / aspect);
	}
	if (currentIndex >= 0 && currentIndex < static_cast<int>(models.size()))
	{
		currentModel = models[static_cast<std::size_t>(currentIndex)].Get();
	}
}

void ObjectPreview::AddModel(Transform& model)
{
	std::erase(models, &model);
	models.push_back(&model);
	FirstModel();
	if (!freezePosition)
	{
		// With cellSizeX 2, the third model in the list lands at x = 4.
		model.SetLocalPosition({RowX(static_cast<int>(models.size()) - 1), 0.0f, 0.0f});
	}
}

// Selects a model once: inited blocks later calls, so adding more models does not replace the
// selection.
void ObjectPreview::FirstModel()
{
	if (!models.empty() && !inited && currentIndex >= 0 && currentIndex < static_cast<int>(models.size()))
	{
		currentModel = models[static_cast<std::size_t>(currentIndex)].Get();
		inited = true;
	}
}

void ObjectPreview::ShowNext()
{
	if (currentIndex + 1 < static_cast<int>(models.size()))
	{
		ShowIndex(currentIndex + 1);
	}
}

void ObjectPreview::ShowPrev()
{
	if (currentIndex > 0)
	{
		ShowIndex(currentIndex - 1);
	}
}

void ObjectPreview::ShowIndex(int index)
{
	// Rejecting the current index matters because Show would otherwise tween one transform as both
	// the incoming and the outgoing model.
	if (index == currentIndex || index < 0 || index >= static_cast<int>(models.size()))
	{
		return;
	}
	prevIndex = currentIndex;
	currentIndex = index;
	Show();
}

void ObjectPreview::Show()
{
	// A zoomed model is sent back to its row before currentModel is replaced, because MoveToParent
	// acts on currentModel.
	if (currentModel != nullptr && closeViewModelRoot != nullptr && modelsRoot != nullptr &&
	    currentModel->Parent() == closeViewModelRoot)
	{
		const auto row = std::find(models.begin(), models.end(), currentModel) - models.begin();
		MoveToParent(*modelsRoot, {RowX(static_cast<int>(row)), 0.0f, 0.0f});
		isZoomed = false;
	}
	currentModel = models[static_cast<std::size_t>(currentIndex)].Get();
	speedX = 0.0f;
	// Going from index 1 to 2 starts the new model at +cellSizeX and sends the old one to
	// -cellSizeX; going back mirrors this.
	const bool grew = currentIndex > prevIndex;
	Transform& previous = *models[static_cast<std::size_t>(prevIndex)];
	currentModel->SetLocalPosition({grew ? cellSizeX : -cellSizeX, 0.0f, 0.0f});
	previous.SetLocalPosition({0.0f, 0.0f, 0.0f});
	tween::DOLocalMoveX(*currentModel, 0.0f, moveTime)->SetEase(tween::Ease::InOutCubic);
	tween::DOLocalMoveX(previous, grew ? -cellSizeX : cellSizeX, moveTime)->SetEase(tween::Ease::InOutCubic);
}

void ObjectPreview::MoveToParent(Transform& root, Vector3 destination)
{
	currentModel->SetParent(&root, true);
	const auto backToIdle = [this] { state = State::Idle; };
	auto move = tween::DOLocalMove(*currentModel, destination, moveTime);
	move->SetEase(tween::Ease::InOutQuart).SetClock(tween::TweenClock::Unscaled).OnComplete(backToIdle);
	auto turn = tween::DOLocalRotate(*currentModel, Vector3::Zero(), moveTime, tween::RotateMode::Fast);
	turn->SetEase(tween::Ease::InOutQuart).SetClock(tween::TweenClock::Unscaled).OnComplete(backToIdle);
	tweener = turn;
}

void ObjectPreview::ToggleZoom()
{
	if (state != State::Idle || currentModel == nullptr || closeViewModelRoot == nullptr || modelsRoot == nullptr)
	{
		return;
	}
	// The actual parent, not isZoomed, decides the direction of the flight.
	if (currentModel->Parent() == modelsRoot)
	{
		MoveToParent(*closeViewModelRoot, Vector3::Zero());
		isZoomed = true;
	}
	else
	{
		const auto row = std::find(models.begin(), models.end(), currentModel) - models.begin();
		MoveToParent(*modelsRoot, {RowX(static_cast<int>(row)), 0.0f, 0.0f});
		isZoomed = false;
	}
	// Without speed Spin returns early and leaves the rotation to the tween; the angles restart at
	// zero to match the unrotated pose it ends in.
	speedX = 0.0f;
	state = State::Zooming;
	angleX = 0.0f;
	angleY = 0.0f;
}

void ObjectPreview::OnBeginDrag(platform::ui::PointerEventData&)
{
	if (state == State::Idle)
	{
		state = State::Rotating;
		OnStartRotation.Raise();
	}
}

void ObjectPreview::OnDrag(platform::ui::PointerEventData& eventData)
{
	DragBy(eventData.Delta.x, eventData.Delta.y, platform::core::Time::UnscaledDeltaTime());
}

void ObjectPreview::DragBy(float dx, float dy, float deltaTime)
{
	// A frame of zero length is skipped to avoid dividing by it. With sensX 0.2, a dx of 10 over
	// 0.02 s gives -(10 x 0.2) / 0.02 = -100 degrees per second.
	if (dx != 0.0f && deltaTime > 0.0f)
	{
		speedX = -(dx * sensX) / deltaTime;
		ApplyRotation();
	}
	angleX = Mathf::Clamp(angleX + dy * sensY, minDeltaAngleY, maxDeltaAngleY);
}

void ObjectPreview::OnEndDrag(platform::ui::PointerEventData&)
{
	state = State::Idle;
	OnEndRotation.Raise();
}

void ObjectPreview::OnPointerClick(platform::ui::PointerEventData& eventData)
{
	if (!eventData.Dragging && eventData.Delta.x == 0.0f && eventData.Delta.y == 0.0f)
	{
		// Just raises the event; this handler does not call ToggleZoom itself.
		OnObjectZoomed.Raise();
	}
}

void ObjectPreview::ApplyRotation()
{
	for (const auto& handle : models)
	{
		Transform* model = handle.Get();
		if (model == nullptr)
		{
			continue;
		}
		// Resetting first makes angleY an absolute angle, so repeated calls do not accumulate.
		// Each live model is turned, so the next one slides in at the same angle.
		model->SetLocalRotation(platform::math::Quaternion::Identity());
		model->RotateAround(model->Position(), Vector3::Up(), angleY);
	}
}

void ObjectPreview::Update()
{
	Spin(platform::core::Time::UnscaledDeltaTime());
}

void ObjectPreview::Spin(float deltaTime)
{
	if (speedX == 0.0f || currentModel == nullptr)
	{
		return;
	}
	angleY += speedX * deltaTime;
	ApplyRotation();
	const float base = state == State::Rotating ? holdDeceleration : freeDeceleration;
	// Braking grows with speed: at 100 degrees per second and multiplier 0.06 the part is 6, so
	// free braking is 90 + 36 = 126, and a 0.02 s frame brings the speed to 97.48.
	const float speedPart = std::abs(speedX) * decelerationSpeedMultiplier;
	const float deceleration = std::min(base + speedPart * speedPart, maxAcceleration) * SignOf(speedX);
	accelerateX = -deceleration;
	speedX = Mathf::Clamp(speedX - deceleration * deltaTime, -maxSpeed, maxSpeed);
	// A speed that now has the sign of the braking term has crossed zero, so it is cut to a full
	// stop instead of swinging back. For example, speed 1 less about 1.8 gives -0.8, which becomes
	// 0.
	if (SignOf(speedX) == SignOf(accelerateX))
	{
		speedX = 0.0f;
	}
}

void ObjectPreview::OnDestroy()
{
	if (tweener != nullptr && tweener->IsActive())
	{
		tweener->Kill(false);
	}
}

} // namespace CameraTools
