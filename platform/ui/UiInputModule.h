#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

#include <memory>
#include <set>
#include <string>

namespace platform::input
{
class InputSystem;
}

namespace platform::ui
{

class EventSystem;
class InputField;

/// Feeds the current input system into the event system on its object, once a frame: the mouse (position, left
/// button, wheel) and every touch become pointer samples, Enter submits to the selected object, and while an input
/// field is being edited, typed text, Backspace and Enter go to that field alone (text input is on exactly while one
/// is). Escape is left to the game's back action, which reads the key itself. Main thread only.
class UiInputModule final : public core::Component
{
public:
	/// The input field being edited now, nullptr when none.
	InputField* FocusedField() const;

protected:
	void OnDisable() override;
	void Update() override;

private:
	/// Receives committed text for the module; the input system holds it weakly, so it never outlives the module.
	struct TextReceiver
	{
		UiInputModule* module = nullptr;
		void Commit(const std::string& text);
	};

	EventSystem* WorkingEventSystem() const;
	void Listen(input::InputSystem& input);
	void FeedMouse(const input::InputSystem& input, EventSystem& events);
	void FeedTouches(const input::InputSystem& input, EventSystem& events);
	void FeedKeys(const input::InputSystem& input, EventSystem& events);
	void SwitchTextInput(input::InputSystem& input);

	input::InputSystem* listened = nullptr;
	std::shared_ptr<TextReceiver> receiver;
	math::Vector2 lastMousePosition;
	std::set<int> fingersDown;
	bool startedTextInput = false;
};

} // namespace platform::ui
