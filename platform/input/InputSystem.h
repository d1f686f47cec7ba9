#pragma once

#include "platform/core/FrameLoop.h"
#include "platform/input/InputControls.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/runtime/MulticastDelegate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace platform::core
{
class Engine;
}

namespace platform::input
{

/// The primary pointer: the first touch while there are touches, else the mouse (id -1).
struct PointerState
{
	/// Pixels from the bottom-left corner of the window.
	math::Vector2 position;
	int pointerId = -1;
	bool pressed = false;
	bool pressedThisFrame = false;
	bool releasedThisFrame = false;
};

/// One finger on the screen.
struct Touch
{
	/// 0.. in the order fingers went down (the lowest free number).
	int fingerId = 0;
	math::Vector2 position;
	TouchPhase phase = TouchPhase::Began;
};

/// Turns platform events into control values, key and pointer state and action callbacks. While it lives it is
/// current (on-screen controls feed it) and, when an engine is current, it runs each frame in the platform-events
/// phase: queued events are applied in order (actions update after each), then window events raise the frame
/// loop's quit, focus and pause callbacks and resizes reach Application. Main thread only.
class InputSystem
{
public:
	InputSystem();
	/// Unhooks from the engine it hooked into (while that engine is current); the newest system still alive becomes
	/// current.
	~InputSystem();
	InputSystem(const InputSystem&) = delete;
	InputSystem& operator=(const InputSystem&) = delete;

	static InputSystem* Current();
	/// Asserts when none is current.
	static InputSystem& Require();

	/// Adds an event for the next update.
	void QueueEvent(const PlatformEvent& event);
	/// Called at the start of every Update to queue the platform's pending events (the window's event poll), so
	/// that they are applied in the same frame. Empty: none.
	void SetEventPump(std::function<void()> pump) { eventPump = std::move(pump); }
	/// Applies queued events and updates every enabled action with time now (seconds). The frame hook calls it with
	/// the frame's unscaled time.
	void Update(double now);

	InputControls& Controls() { return controls; }
	const InputControls& Controls() const { return controls; }

	bool GetKey(Key key) const { return keys[Index(key)].held; }
	bool GetKeyDown(Key key) const { return keys[Index(key)].down; }
	bool GetKeyUp(Key key) const { return keys[Index(key)].up; }
	const PointerState& Pointer() const { return pointer; }
	/// The mouse alone (id -1, left button), whatever the touches do.
	const PointerState& Mouse() const { return mouse; }
	/// Fingers on the screen, in finger-id order; ended touches stay listed for the frame they ended in.
	std::span<const Touch> Touches() const { return touches; }
	int TouchCount() const { return static_cast<int>(touches.size()); }
	bool TouchBeganThisFrame() const { return touchBegan; }

	/// A fresh device id for an on-screen control.
	int AllocateVirtualDevice() { return nextVirtualDevice++; }
	/// Forgets what a device reported.
	void ReleaseDevice(int device) { controls.RemoveDevice(device); }

	/// Text input for input fields; the window installs the switch that turns the platform's text input on and off.
	void StartTextInput();
	void StopTextInput();
	bool IsTextInputActive() const { return textInputActive; }
	void SetTextInputSwitch(std::function<void(bool)> onSwitch) { textInputSwitch = std::move(onSwitch); }
	/// Committed text (UTF-8) while text input is active.
	runtime::MulticastDelegate<void(const std::string&)>& TextCommitted() { return textCommitted; }
	/// Composition in progress and cursor.
	runtime::MulticastDelegate<void(const std::string&, int)>& CompositionChanged() { return compositionChanged; }

private:
	struct KeyState
	{
		bool held = false;
		bool down = false;
		bool up = false;
	};

	static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
	void BeginFrame();
	void Apply(const PlatformEvent& event);
	void Apply(const KeyEvent& event);
	void Apply(const MouseButtonEvent& event);
	void Apply(const MouseMotionEvent& event);
	void Apply(const MouseWheelEvent& event);
	void Apply(const TouchEvent& event);
	void Apply(const GamepadButtonEvent& event);
	void Apply(const GamepadAxisEvent& event);
	void Apply(const GamepadConnectionEvent& event);
	void Apply(const TextInputEvent& event);
	void Apply(const TextEditingEvent& event);
	void Apply(const WindowEvent& event);
	void UpdateActions(double now);
	void UpdatePointer();

	InputControls controls;
	std::array<KeyState, KeyCount> keys{};
	int keysHeld = 0;
	std::vector<PlatformEvent> queue;
	std::vector<Touch> touches;
	std::map<std::int64_t, int> fingerIds;      // platform finger id -> our id
	std::map<int, std::array<float, 4>> sticks; // gamepad -> left x, left y, right x, right y
	PointerState pointer;
	PointerState mouse;
	bool touchBegan = false;
	bool textInputActive = false;
	std::function<void(bool)> textInputSwitch;
	std::function<void()> eventPump;
	runtime::MulticastDelegate<void(const std::string&)> textCommitted;
	runtime::MulticastDelegate<void(const std::string&, int)> compositionChanged;
	int nextVirtualDevice = DeviceIds::VirtualDeviceBase;
	core::Engine* hookedEngine = nullptr;
	core::PhaseHookId hook = 0;
};

} // namespace platform::input
