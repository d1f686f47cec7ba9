/*
 * Feeds both drags and idle turning into ProcessRotation, which adds the step to the angles stored
 * in the UI3DImage and writes them back. Touch events stamp lastTouchTime, and Update compares it
 * with the delay.
 */
#include "ui/framework/widgets/UI3DImageRotator.h"

#include "match/net/protocol/MathUtils.h"
#include "platform/core/Time.h"
#include "ui/framework/widgets/UI3DImage.h"

#include <algorithm>

namespace Zarnok::UI
{

void UI3DImageRotator::SetPassiveRotation(float speed, float delay)
{
	passiveRotateSpeed = speed;
	passiveRotationTouchDelayTime = delay;
}

void UI3DImageRotator::OnDrag(platform::ui::PointerEventData& eventData)
{
	// With the default sensitivities a drag of (3, 2) gives 30 degrees of yaw and -4 of tilt.
	ProcessRotation(eventData.Delta.x * rotationSensitivity, -(eventData.Delta.y * cameraTiltAngleSensitivity));
	SimulateTouch();
}

void UI3DImageRotator::OnPointerDown(platform::ui::PointerEventData& /*eventData*/)
{
	SimulateTouch();
}

void UI3DImageRotator::OnPointerUp(platform::ui::PointerEventData& /*eventData*/)
{
	SimulateTouch();
}

void UI3DImageRotator::SimulateTouch()
{
	lastTouchTime = platform::core::Time::GameTime();
}

void UI3DImageRotator::ProcessRotation(float dx, float dy)
{
	UI3DImage* image = ui3DImage.Get();
	if (image == nullptr)
	{
		return;
	}
	const PreviewSettings& settings = image->Settings();
	// Passing false puts off the camera's transform refresh, as the tilt is still to change below.
	image->SetCameraRotationAngle(ZarnokProtocol::MathUtils::ClampAngle(settings.cameraRotationAngle + dx), false);
	if (rotateLight)
	{
		const platform::math::Vector3 light = settings.mainLightRotation;
		image->SetMainLightRotation({light.x, ZarnokProtocol::MathUtils::ClampAngle(light.y + dx), light.z});
	}
	// At 58 degrees, a step of 6 stops at the default maximum of 60. std::clamp needs the range's
	// x to be no greater than its y.
	image->SetCameraTiltAngle(
		std::clamp(settings.cameraTiltAngle + dy, cameraTiltAngleRange.x, cameraTiltAngleRange.y));
}

void UI3DImageRotator::Awake()
{
	ui3DImage = GetComponent<UI3DImage>();
}

void UI3DImageRotator::Update()
{
	// Passive turning does not count as a touch, so it goes on once begun. At speed 20, a frame of
	// 0.05 s turns 1 degree.
	if (passiveRotateSpeed != 0.0f && platform::core::Time::GameTime() - lastTouchTime > passiveRotationTouchDelayTime)
	{
		ProcessRotation(passiveRotateSpeed * platform::core::Time::UnscaledDeltaTime(), 0.0f);
	}
}

} // namespace Zarnok::UI
