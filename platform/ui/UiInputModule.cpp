/*
 * Turns the state of the input system into calls on the event system and on the input field being
 * edited, once per update. Pointer samples are fed first, then keys, and text input is switched
 * last, because a click or a key can change which field has focus. Committed text arrives apart
 * from this, through a receiver that the module owns and the input system's event holds weakly.
 * The set of fingers that are down lives between updates and tells a new touch from a known one.
 */
#include "platform/ui/UiInputModule.h"

#include "platform/core/SceneObject.h"
#include "platform/input/ControlPaths.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

namespace platform::ui
{

void UiInputModule::TextReceiver::Commit(const std::string& text)
{
	if (InputField* field = module->FocusedField())
	{
		field->ProcessTextInput(text);
	}
}

// Null unless the event system beside this module is the current one, so modules on other objects
// stay idle.
EventSystem* UiInputModule::WorkingEventSystem() const
{
	EventSystem* events = GetComponent<EventSystem>();
	return events != nullptr && events == EventSystem::Current() ? events : nullptr;
}

InputField* UiInputModule::FocusedField() const
{
	const EventSystem* events = WorkingEventSystem();
	core::SceneObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
	InputField* field = selected != nullptr ? selected->GetComponent<InputField>() : nullptr;
	return field != nullptr && field->IsFocused() ? field : nullptr;
}

void UiInputModule::OnDisable()
{
	// The stored pointer is compared with the current system before it is used, and text input
	// that something else started is left on.
	if (startedTextInput && listened != nullptr && listened == input::InputSystem::Current())
	{
		listened->StopTextInput();
	}
	startedTextInput = false;
	receiver.reset();
	listened = nullptr;
	fingersDown.clear();
}

void UiInputModule::Update()
{
	input::InputSystem* input = input::InputSystem::Current();
	EventSystem* events = WorkingEventSystem();
	if (input == nullptr || events == nullptr)
	{
		return;
	}
	Listen(*input);
	FeedMouse(*input, *events);
	FeedTouches(*input, *events);
	FeedKeys(*input, *events);
	SwitchTextInput(*input);
}

void UiInputModule::Listen(input::InputSystem& input)
{
	if (listened == &input)
	{
		return;
	}
	// A handler left in an earlier system dies with the old receiver.
	receiver = std::make_shared<TextReceiver>(TextReceiver{this});
	input.TextCommitted().Add(runtime::BindWeak<&TextReceiver::Commit>(receiver));
	listened = &input;
	// The flag belonged to the earlier system; this module has started nothing on the new one.
	startedTextInput = false;
}

void UiInputModule::FeedMouse(const input::InputSystem& input, EventSystem& events)
{
	const input::PointerState& mouse = input.Mouse();
	// The mouse is pointer -1; touches use their finger ids.
	const auto sample = [&](PointerPhase phase) { events.ProcessPointer({-1, mouse.position, phase}); };
	if (mouse.pressedThisFrame && mouse.releasedThisFrame)
	{
		// Both within one frame: held now means it was let go first.
		sample(mouse.pressed ? PointerPhase::Up : PointerPhase::Down);
		sample(mouse.pressed ? PointerPhase::Down : PointerPhase::Up);
	}
	else if (mouse.pressedThisFrame)
	{
		sample(PointerPhase::Down);
	}
	else if (mouse.releasedThisFrame)
	{
		sample(PointerPhase::Up);
	}
	else if (mouse.position.x != lastMousePosition.x || mouse.position.y != lastMousePosition.y)
	{
		sample(PointerPhase::Move);
	}
	// Stored after a press or release too, so the same position does not count as a move in the
	// next frame.
	lastMousePosition = mouse.position;
	const math::Vector2 scroll =
		input.Controls().DeviceValue(input::DeviceIds::Mouse, input::ControlPaths::MouseScroll);
	if (scroll.x != 0.0f || scroll.y != 0.0f)
	{
		events.ProcessScroll(-1, mouse.position, scroll);
	}
}

void UiInputModule::FeedTouches(const input::InputSystem& input, EventSystem& events)
{
	std::set<int> listed;
	for (const input::Touch& touch : input.Touches())
	{
		listed.insert(touch.fingerId);
		// Insertion succeeds only for a finger not yet known, so Down is sent whatever the phase
		// says; a tap that begins and ends within one frame still gives Down, then Up.
		if (fingersDown.insert(touch.fingerId).second)
		{
			events.ProcessPointer({touch.fingerId, touch.position, PointerPhase::Down});
		}
		if (touch.phase == input::TouchPhase::Ended)
		{
			events.ProcessPointer({touch.fingerId, touch.position, PointerPhase::Up});
			fingersDown.erase(touch.fingerId);
		}
		else
		{
			events.ProcessPointer({touch.fingerId, touch.position, PointerPhase::Move});
		}
	}
	// A finger that went away unseen (its system changed) lifts where it last was.
	for (auto it = fingersDown.begin(); it != fingersDown.end();)
	{
		if (listed.contains(*it))
		{
			++it;
			continue;
		}
		const PointerEventData* data = events.PointerData(*it);
		events.ProcessPointer({*it, data != nullptr ? data->Position : math::Vector2{}, PointerPhase::Up});
		it = fingersDown.erase(it);
	}
}

void UiInputModule::FeedKeys(const input::InputSystem& input, EventSystem& events)
{
	InputField* field = FocusedField();
	if (field != nullptr && input.GetKeyDown(input::Key::Backspace))
	{
		field->ProcessBackspace();
	}
	if (input.GetKeyDown(input::Key::Enter))
	{
		field != nullptr ? field->ProcessEnter() : events.ProcessKey(UiKey::Submit);
	}
}

void UiInputModule::SwitchTextInput(input::InputSystem& input)
{
	const bool editing = FocusedField() != nullptr;
	// Text input that is already on is not claimed, so the branch below stops only what this
	// module started.
	if (editing && !input.IsTextInputActive())
	{
		input.StartTextInput();
		startedTextInput = true;
	}
	else if (!editing && startedTextInput)
	{
		input.StopTextInput();
		startedTextInput = false;
	}
}

} // namespace platform::ui
