/*
 * Feeds values from on-screen sticks and buttons into the current input system. Each enabling
 * takes a new virtual device, values are written to it under the control path, and disabling
 * releases it.
 */
#include "platform/input/OnScreenControl.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ControlPaths.h"
#include "platform/input/InputSystem.h"

namespace platform::input
{

void OnScreenControl::SetControlPath(std::string_view path)
{
	std::string canonical = CanonicalPath(path);
	// Zeroes the old path first; otherwise its last value would stay on the device and actions
	// bound there would see it held.
	if (IsActiveAndEnabled() && !controlPath.empty())
	{
		InputSystem::Require().Controls().Set(device, controlPath, {});
	}
	controlPath = std::move(canonical);
	if (IsActiveAndEnabled())
	{
		Report(sent);
	}
}

std::string OnScreenControl::CanonicalPath(std::string_view path) const
{
	std::optional<std::string> canonical = ControlPaths::Normalize(path);
	if (!canonical)
	{
		core::Log::Error("OnScreenControl on " + Object().FullPath() + ": unknown control path \"" + std::string(path) +
		                 "\"");
	}
	// An empty string means unbound, which Report checks before writing.
	return std::move(canonical).value_or("");
}

void OnScreenControl::SendValueToControl(math::Vector2 value)
{
	if (!IsActiveAndEnabled())
	{
		return;
	}
	// Remembered even with no path set, so that a path given later starts with this value.
	sent = value;
	Report(value);
}

void OnScreenControl::Report(math::Vector2 value)
{
	if (!controlPath.empty())
	{
		InputSystem::Require().Controls().Set(device, controlPath, value);
	}
}

void OnScreenControl::SetControlsEnabled(core::SceneObject& object, bool enabled)
{
	for (OnScreenControl* control : object.GetComponents<OnScreenControl>())
	{
		control->SetEnabled(enabled);
	}
}

void OnScreenControl::OnEnable()
{
	device = InputSystem::Require().AllocateVirtualDevice();
	sent = {};
	// A document writes the path as typed.
	if (!controlPath.empty())
	{
		controlPath = CanonicalPath(controlPath);
	}
}

void OnScreenControl::OnDisable()
{
	sent = {};
	// The input system may be gone already when the engine tears the scene down.
	if (InputSystem* system = InputSystem::Current())
	{
		// Removing the device drops its reported values, so no zero has to be sent.
		system->ReleaseDevice(device);
	}
}

void OnScreenStick::SetDirection(math::Vector2 direction)
{
	// A direction of (3, 4) has length 5 and is sent as (0.6, 0.8); shorter than 1 passes
	// unchanged.
	SendValueToControl(math::Vector2::ClampMagnitude(direction, 1.0f));
}

} // namespace platform::input
