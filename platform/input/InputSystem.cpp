/*
 * Turns queued platform events into control values, per-frame flags and action updates. Each
 * Update runs the event pump, clears the one-frame state, updates the actions once, then applies
 * the queued events in order with an action update after each, so a press and release queued
 * together are seen as two steps. Mouse and touch handlers both end in UpdatePointer, which merges
 * them into one pointer. Live systems share a static list whose last entry is current.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/ControlPaths.h"
#include "platform/input/InputAction.h"
#include "platform/input/internal/ActionRegistry.h"

#include <algorithm>
#include <vector>

namespace platform::input
{
namespace
{

/// Live systems in creation order; the last is current. A stack, so that systems may end in any order.
std::vector<InputSystem*>& LiveSystems()
{
	// Built on first use, so a system created during static initialisation still finds a valid
	// list.
	static std::vector<InputSystem*> systems;
	return systems;
}

// Buttons share the vector type of sticks: x carries 0 or 1 and y stays 0.
math::Vector2 ButtonValue(bool down)
{
	return {down ? 1.0f : 0.0f, 0.0f};
}

constexpr std::string_view AnyKey = "keyboard/anyKey";
constexpr std::string_view PointerPress = "pointer/press";

} // namespace

InputSystem::InputSystem()
{
	LiveSystems().push_back(this);
	// Without a current engine no hook is added, and the owner has to call Update itself.
	if (core::Engine* engine = core::Engine::Current())
	{
		hookedEngine = engine;
		hook = core::FrameLoop::AddPhaseHook(core::FramePhase::PlatformEvents,
		                                     [this]
		                                     {
												 // Totals hold the previous frames during a frame; this frame ends at
			                                     // total + delta.
												 Update(core::Time::UnscaledTimeAsDouble() +
			                                            static_cast<double>(core::Time::UnscaledDeltaTime()));
											 });
	}
}

InputSystem::~InputSystem()
{
	// The hook captures this, so it must go before the object does. The engine comparison keeps
	// the id from being used on the frame loop of a different engine.
	if (hookedEngine != nullptr && core::Engine::Current() == hookedEngine)
	{
		core::FrameLoop::RemovePhaseHook(hook);
	}
	// Erases by value rather than popping, because this system need not be the newest.
	std::erase(LiveSystems(), this);
}

InputSystem* InputSystem::Current()
{
	return LiveSystems().empty() ? nullptr : LiveSystems().back();
}

InputSystem& InputSystem::Require()
{
	InputSystem* current = Current();
	core::Assert(current != nullptr, "No input system is current");
	return *current;
}

void InputSystem::QueueEvent(const PlatformEvent& event)
{
	queue.push_back(event);
}

void InputSystem::Update(double now)
{
	if (eventPump)
	{
		// Runs before the queue is taken, so what the pump queues is applied in this update.
		eventPump();
	}
	BeginFrame();
	std::vector<PlatformEvent> pending;
	// Emptying the queue first means that an event queued by an action callback waits for the next
	// update and cannot disturb the loop below.
	pending.swap(queue);
	// First the state before this frame's events: holds age (tap time-outs), direct control writes (on-screen
	// controls) are seen, and actions enabled since the last update take it as their starting point.
	UpdateActions(now);
	for (const PlatformEvent& event : pending)
	{
		Apply(event);
		UpdateActions(now);
	}
}

// Clears what lasts one frame. Held keys, pressed buttons and positions carry over.
void InputSystem::BeginFrame()
{
	for (KeyState& key : keys)
	{
		key.down = false;
		key.up = false;
	}
	pointer.pressedThisFrame = false;
	pointer.releasedThisFrame = false;
	mouse.pressedThisFrame = false;
	mouse.releasedThisFrame = false;
	touchBegan = false;
	std::erase_if(touches,
	              [this](const Touch& touch)
	              {
					  if (touch.phase != TouchPhase::Ended)
					  {
						  return false;
					  }
					  // The platform id is forgotten together with its touch, which frees the
					  // small number for a later finger.
					  std::erase_if(fingerIds, [&](const auto& entry) { return entry.second == touch.fingerId; });
					  return true;
				  });
	for (Touch& touch : touches)
	{
		if (touch.phase == TouchPhase::Began)
		{
			// A finger still down reports Began for one frame only, even if it does not move.
			touch.phase = TouchPhase::Moved;
		}
	}
	// Wheel events add up within a frame, so the sum has to restart from zero here.
	controls.Set(DeviceIds::Mouse, ControlPaths::MouseScroll, {});
	for (InputAction* action : internal::ActionRegistry::Instance().Snapshot())
	{
		action->BeginFrame();
	}
}

void InputSystem::UpdateActions(double now)
{
	internal::ActionRegistry& registry = internal::ActionRegistry::Instance();
	for (InputAction* action : registry.Snapshot())
	{
		// A callback may have disabled or destroyed a later action.
		if (registry.Contains(*action))
		{
			action->Update(controls, now);
		}
	}
}

void InputSystem::Apply(const PlatformEvent& event)
{
	// Overload resolution picks the handler. Every event type in the variant needs its own
	// overload: without one, the value would convert back to PlatformEvent and this function would
	// call itself endlessly.
	std::visit([this](const auto& typed) { Apply(typed); }, event);
}

void InputSystem::Apply(const KeyEvent& event)
{
	if (event.key == Key::None)
	{
		return;
	}
	KeyState& state = keys[Index(event.key)];
	// Letting only real changes through also keeps keysHeld exact, since each press is matched by
	// one release.
	if (event.down == state.held)
	{
		return; // repeats and unmatched releases change nothing
	}
	// A key tapped within one frame ends with down and up both set and held false.
	state.held = event.down;
	(event.down ? state.down : state.up) = true;
	keysHeld += event.down ? 1 : -1;
	controls.Set(DeviceIds::Keyboard, ControlPaths::Of(event.key), ButtonValue(event.down));
	// With two keys held, releasing one leaves the count at 1 and anyKey pressed; releasing the
	// second brings it to 0.
	controls.Set(DeviceIds::Keyboard, AnyKey, ButtonValue(keysHeld > 0));
}

void InputSystem::Apply(const MouseButtonEvent& event)
{
	mouse.position = event.position;
	controls.Set(DeviceIds::Mouse, ControlPaths::MousePosition, mouse.position);
	controls.Set(DeviceIds::Mouse, ControlPaths::Of(event.button), ButtonValue(event.down));
	// Other buttons reach the controls only; the mouse state and the merged pointer follow the
	// left button.
	if (event.button == MouseButton::Left && event.down != mouse.pressed)
	{
		(event.down ? mouse.pressedThisFrame : mouse.releasedThisFrame) = true;
		mouse.pressed = event.down;
	}
	UpdatePointer();
}

void InputSystem::Apply(const MouseMotionEvent& event)
{
	mouse.position = event.position;
	controls.Set(DeviceIds::Mouse, ControlPaths::MousePosition, mouse.position);
	UpdatePointer();
}

void InputSystem::Apply(const MouseWheelEvent& event)
{
	// Two events of 1 in the same frame leave a scroll of 2.
	controls.Set(DeviceIds::Mouse, ControlPaths::MouseScroll,
	             controls.DeviceValue(DeviceIds::Mouse, ControlPaths::MouseScroll) + event.delta);
}

void InputSystem::Apply(const TouchEvent& event)
{
	const auto known = fingerIds.find(event.fingerId);
	if (event.phase == TouchPhase::Began)
	{
		if (known != fingerIds.end())
		{
			return; // a second began for a finger already down
		}
		// Searches for the lowest unused number: with 0 and 2 on the list, the new finger gets 1.
		int id = 0;
		while (std::any_of(touches.begin(), touches.end(), [id](const Touch& touch) { return touch.fingerId == id; }))
		{
			++id;
		}
		fingerIds.emplace(event.fingerId, id);
		touches.push_back({id, event.position, TouchPhase::Began});
		// Keeps id order after a gap is filled; UpdatePointer relies on it to find the primary
		// touch at the front.
		std::sort(touches.begin(), touches.end(),
		          [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
		touchBegan = true;
	}
	else
	{
		if (known == fingerIds.end())
		{
			return; // moves and ends of fingers we never saw begin
		}
		for (Touch& touch : touches)
		{
			// An ended touch stays listed until the next BeginFrame, and later events must not
			// move it.
			if (touch.fingerId == known->second && touch.phase != TouchPhase::Ended)
			{
				touch.position = event.position;
				if (event.phase == TouchPhase::Ended)
				{
					touch.phase = TouchPhase::Ended;
				}
				else if (touch.phase != TouchPhase::Began)
				{
					// A touch that moves in the frame it began keeps Began, so readers do not miss
					// the start.
					touch.phase = TouchPhase::Moved;
				}
			}
		}
	}
	UpdatePointer();
}

// Recomputes the merged pointer from the touches and mouse, so callers must update those first.
void InputSystem::UpdatePointer()
{
	const Touch* primary = nullptr;
	bool touchHeld = false;
	for (const Touch& touch : touches)
	{
		// The first listed touch wins even if it has ended, so a release is reported where the
		// finger lifted. Ended touches do not count as held.
		primary = primary != nullptr ? primary : &touch;
		touchHeld = touchHeld || touch.phase != TouchPhase::Ended;
	}
	if (primary != nullptr)
	{
		controls.Set(DeviceIds::Touchscreen, ControlPaths::TouchPosition, primary->position);
	}
	controls.Set(DeviceIds::Touchscreen, ControlPaths::TouchPress, ButtonValue(touchHeld));
	const bool held = touchHeld || mouse.pressed;
	// This path sits on the mouse device even when a finger causes the press.
	controls.Set(DeviceIds::Mouse, PointerPress, ButtonValue(held));
	// Flags are OR-ed because this can run several times a frame: up, down, up leaves both set.
	// The comparison needs the old pressed value, so that is overwritten afterwards.
	pointer.pressedThisFrame = pointer.pressedThisFrame || (held && !pointer.pressed);
	pointer.releasedThisFrame = pointer.releasedThisFrame || (!held && pointer.pressed);
	pointer.pressed = held;
	pointer.position = primary != nullptr ? primary->position : mouse.position;
	pointer.pointerId = primary != nullptr ? primary->fingerId : -1;
}

void InputSystem::Apply(const GamepadButtonEvent& event)
{
	controls.Set(DeviceIds::GamepadDeviceBase + event.gamepad, ControlPaths::Of(event.button), ButtonValue(event.down));
}

void InputSystem::Apply(const GamepadAxisEvent& event)
{
	const int device = DeviceIds::GamepadDeviceBase + event.gamepad;
	const float value = std::clamp(event.value, -1.0f, 1.0f);
	switch (event.axis)
	{
		case GamepadAxis::LeftTrigger:
		case GamepadAxis::RightTrigger:
			// Triggers have one direction, so a negative reading such as -0.2 becomes 0.
			controls.Set(device, ControlPaths::Of(event.axis), {std::max(value, 0.0f), 0.0f});
			return;
		default:
			break;
	}
	// An event carries one axis, but the control takes a whole vector, so the other half is
	// remembered here. A gamepad's first event creates four zeros.
	std::array<float, 4>& stick = sticks[event.gamepad];
	// The axis value is the array index, so the four stick axes must be numbered 0 to 3 in the
	// order left x, left y, right x, right y.
	stick[static_cast<std::size_t>(event.axis)] = value;
	const bool left = event.axis == GamepadAxis::LeftX || event.axis == GamepadAxis::LeftY;
	controls.Set(device, ControlPaths::Of(event.axis),
	             left ? math::Vector2{stick[0], stick[1]} : math::Vector2{stick[2], stick[3]});
}

void InputSystem::Apply(const GamepadConnectionEvent& event)
{
	if (!event.connected)
	{
		controls.RemoveDevice(DeviceIds::GamepadDeviceBase + event.gamepad);
		// Forgetting the halves stops an old deflection from returning if the same id is used
		// again.
		sticks.erase(event.gamepad);
	}
}

void InputSystem::Apply(const TextInputEvent& event)
{
	if (textInputActive)
	{
		textCommitted.Raise(event.text);
	}
}

void InputSystem::Apply(const TextEditingEvent& event)
{
	if (textInputActive)
	{
		compositionChanged.Raise(event.composition, event.cursor);
	}
}

void InputSystem::Apply(const WindowEvent& event)
{
	if (event.kind == WindowEvent::Kind::Resized)
	{
		// A size with a zero or negative side is ignored, leaving the last usable screen size in
		// place.
		if (event.width > 0 && event.height > 0)
		{
			core::Application::Current().SetScreenSize(event.width, event.height);
		}
		return;
	}
	// Resizing is handled above because it needs no engine; quit, focus and pause go through the
	// frame loop and are dropped without one.
	if (core::Engine::Current() == nullptr)
	{
		return;
	}
	switch (event.kind)
	{
		case WindowEvent::Kind::QuitRequested:
			core::FrameLoop::RequestQuit(0);
			break;
		case WindowEvent::Kind::FocusGained:
		case WindowEvent::Kind::FocusLost:
			core::FrameLoop::RaiseApplicationFocus(event.kind == WindowEvent::Kind::FocusGained);
			break;
		case WindowEvent::Kind::Minimized:
		case WindowEvent::Kind::Restored:
			core::FrameLoop::RaiseApplicationPause(event.kind == WindowEvent::Kind::Minimized);
			break;
		case WindowEvent::Kind::Resized:
			break;
	}
}

void InputSystem::StartTextInput()
{
	// The flag alone decides whether text events are passed on, so this works with no switch
	// installed.
	textInputActive = true;
	if (textInputSwitch)
	{
		textInputSwitch(true);
	}
}

void InputSystem::StopTextInput()
{
	textInputActive = false;
	if (textInputSwitch)
	{
		textInputSwitch(false);
	}
}

} // namespace platform::input
