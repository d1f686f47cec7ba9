#pragma once

#include "platform/math/Vector2.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform::input
{

/// Device ids: fixed ones for the physical devices, gamepads from GamepadDeviceBase, virtual devices of on-screen
/// controls from VirtualDeviceBase.
namespace DeviceIds
{
inline constexpr int Keyboard = 1;
inline constexpr int Mouse = 2;
inline constexpr int Touchscreen = 3;
inline constexpr int GamepadDeviceBase = 100;
inline constexpr int VirtualDeviceBase = 1000;
} // namespace DeviceIds

/// Current values of controls, per device. Several devices may report the same control (a gamepad and an
/// on-screen stick both report "gamepad/leftStick"); the control's value is the one of largest magnitude, the
/// lower device id winning ties. Buttons are (0 or 1, 0), axes (value, 0). Main thread only.
class InputControls
{
public:
	/// Sets what device reports for a canonical control path; zero removes the entry.
	void Set(int device, std::string_view path, math::Vector2 value);
	/// The control's value; zero when no device reports it.
	math::Vector2 Value(std::string_view path) const;
	/// What one device reports; zero when nothing.
	math::Vector2 DeviceValue(int device, std::string_view path) const;
	/// Forgets everything a device reported.
	void RemoveDevice(int device);

private:
	std::map<std::string, std::map<int, math::Vector2>, std::less<>> values;
};

} // namespace platform::input
