#pragma once

#include "platform/math/Vector2.h"
#include "platform/runtime/MulticastDelegate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::input
{

class InputAction;
class InputControls;

enum class InputActionType : std::uint8_t
{
	/// A Vector2 (or axis) value: started when it leaves zero, performed on every change, canceled back at zero.
	Value,
	/// A button: pressed at magnitude 0.5 or more.
	Button,
};

enum class InputActionPhase : std::uint8_t
{
	Disabled,
	Waiting,
	Started,
	Performed,
	Canceled,
};

enum class InteractionKind : std::uint8_t
{
	/// Press: started and performed on press, canceled on release (also buttons without interactions).
	Press,
	/// Started on press, performed on a release within the duration; a longer hold cancels.
	Tap,
};

/// When a press interaction performs.
enum class PressBehavior : std::uint8_t
{
	PressOnly = 0,
	ReleaseOnly = 1,
	PressAndRelease = 2,
};

struct Interaction
{
	InteractionKind kind = InteractionKind::Press;
	PressBehavior behavior = PressBehavior::PressOnly;
	/// Tap: longest hold in seconds that still performs.
	float duration = 0.2f;
};

/// A binding: one control, or a 2D-vector composite of four button controls (value = (right - left, up - down),
/// length up to sqrt(2) for keys). Paths are canonical (ControlPaths::Normalize); an empty part is absent.
struct InputBinding
{
	std::string path;
	bool composite = false;
	std::string up;
	std::string down;
	std::string left;
	std::string right;
};

/// What a callback gets.
struct CallbackContext
{
	const InputAction* action = nullptr;
	InputActionPhase phase = InputActionPhase::Waiting;
	/// Seconds (the input system's clock) of this change and of the start of the interaction.
	double time = 0.0;
	double startTime = 0.0;
	math::Vector2 value;

	math::Vector2 ReadValue() const { return value; }
	double Duration() const { return time - startTime; }
};

using ActionCallbacks = runtime::MulticastDelegate<void(const CallbackContext&)>;

/// A named action fed by its bindings. Enabled actions are updated by the input system once per frame (phase 1)
/// with the frame's time; callbacks run from there, in subscription order. Do not destroy an action from its own
/// callback. Main thread only.
class InputAction
{
public:
	/// interaction applies to buttons (none: Press with PressOnly); value actions ignore it.
	InputAction(std::string_view actionName, InputActionType actionType, std::vector<InputBinding> actionBindings,
	            std::optional<Interaction> actionInteraction, bool checkInitialState);
	/// Disables (without callbacks) and leaves the input system's list.
	~InputAction();
	InputAction(const InputAction&) = delete;
	InputAction& operator=(const InputAction&) = delete;

	const std::string& Name() const { return name; }
	InputActionType Type() const { return type; }
	const std::vector<InputBinding>& Bindings() const { return bindings; }
	const std::optional<Interaction>& GetInteraction() const { return interaction; }

	/// Starts listening from the next update; with the initial-state check a control already held counts as a
	/// change then, without it only later changes count. Enabling twice does nothing.
	void Enable();
	/// Stops listening; an action in progress is canceled (callback) first. Disabling twice does nothing.
	void Disable();
	bool Enabled() const { return enabled; }

	/// The value of the last change seen while enabled: zero when disabled or released. Buttons give (magnitude, 0).
	math::Vector2 ReadValue() const { return value; }
	InputActionPhase Phase() const { return phase; }
	/// Started or performed and not yet finished.
	bool IsInProgress() const { return phase == InputActionPhase::Started || phase == InputActionPhase::Performed; }
	/// The bound control is actuated (buttons: at least 0.5).
	bool IsPressed() const { return actuated; }
	/// Set by the last update.
	bool WasPressedThisFrame() const { return pressedThisFrame; }
	bool WasReleasedThisFrame() const { return releasedThisFrame; }
	bool WasPerformedThisFrame() const { return performedThisFrame; }

	ActionCallbacks& Started() { return started; }
	ActionCallbacks& Performed() { return performed; }
	ActionCallbacks& Canceled() { return canceled; }

	/// Clears the this-frame flags; the input system calls it once at the start of each frame's update.
	void BeginFrame();
	/// Reads the controls and advances the interaction to time now (seconds). The input system calls it after each
	/// event it applies, so a press and release within one frame are both seen, and once more per frame for holds.
	void Update(const InputControls& controls, double now);

private:
	math::Vector2 Compose(const InputControls& controls) const;
	void Raise(ActionCallbacks& callbacks, InputActionPhase newPhase, double now);
	void UpdateValue(math::Vector2 current, double now);
	void UpdateButton(math::Vector2 current, double now);
	void UpdateTap(bool isActuated, bool wentDown, bool wentUp, double now);

	std::string name;
	InputActionType type;
	std::vector<InputBinding> bindings;
	std::optional<Interaction> interaction;
	bool initialStateCheck = false;
	ActionCallbacks started;
	ActionCallbacks performed;
	ActionCallbacks canceled;
	InputActionPhase phase = InputActionPhase::Disabled;
	math::Vector2 value;
	math::Vector2 lastSeen;
	double startTime = 0.0;
	bool enabled = false;
	bool firstUpdate = false;
	bool actuated = false;
	bool pressedThisFrame = false;
	bool releasedThisFrame = false;
	bool performedThisFrame = false;
};

} // namespace platform::input
