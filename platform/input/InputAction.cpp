/*
 * Turns the current control values into action phases and callbacks. Each Update composes one
 * vector from the bindings and hands it to the value or the button logic, which compares it with
 * what the previous update stored and reports changes through Raise. The this-frame flags only
 * accumulate during updates, so BeginFrame has to run before the first update of a frame. Enable
 * and Disable also enter and remove the action in the ActionRegistry.
 */
#include "platform/input/InputAction.h"

#include "platform/input/InputControls.h"
#include "platform/input/internal/ActionRegistry.h"

namespace platform::input
{
namespace
{

/// Buttons count as pressed from this magnitude on.
constexpr float PressPoint = 0.5f;

// Compares exactly, without a tolerance, so even the smallest movement counts as a change.
bool SameValue(math::Vector2 a, math::Vector2 b)
{
	return a.x == b.x && a.y == b.y;
}

math::Vector2 PartValue(const InputControls& controls, const std::string& path)
{
	return path.empty() ? math::Vector2{} : controls.Value(path);
}

} // namespace

InputAction::InputAction(std::string_view actionName, InputActionType actionType,
                         std::vector<InputBinding> actionBindings, std::optional<Interaction> actionInteraction,
                         bool checkInitialState)
	: name(actionName)
	, type(actionType)
	, bindings(std::move(actionBindings))
	, interaction(actionInteraction)
	, initialStateCheck(checkInitialState)
{
}

InputAction::~InputAction()
{
	// Also runs for an action that was never enabled or is already disabled, so Remove has to
	// accept one that is not listed.
	internal::ActionRegistry::Instance().Remove(*this);
}

void InputAction::Enable()
{
	if (enabled)
	{
		return;
	}
	enabled = true;
	firstUpdate = true;
	phase = InputActionPhase::Waiting;
	internal::ActionRegistry::Instance().Add(*this);
}

void InputAction::Disable()
{
	if (!enabled)
	{
		return;
	}
	if (IsInProgress())
	{
		// No clock is available here, so the start time stands in and Duration() gives 0. The
		// value is cleared only afterwards, so listeners still read the last one.
		Raise(canceled, InputActionPhase::Canceled, startTime);
	}
	enabled = false;
	phase = InputActionPhase::Disabled;
	value = {};
	actuated = false;
	internal::ActionRegistry::Instance().Remove(*this);
}

void InputAction::BeginFrame()
{
	pressedThisFrame = false;
	releasedThisFrame = false;
	performedThisFrame = false;
}

math::Vector2 InputAction::Compose(const InputControls& controls) const
{
	math::Vector2 best;
	// Starts below zero so that the first binding is taken even at rest; with the strict
	// comparison below, the earlier binding wins a tie.
	float bestMagnitude = -1.0f;
	for (const InputBinding& binding : bindings)
	{
		math::Vector2 current;
		if (binding.composite)
		{
			// Parts are buttons or axes, which carry their value in x. Right and up held give (1,
			// 1) with squared magnitude 2, which beats a stick at (0.5, 0) with 0.25.
			current = {PartValue(controls, binding.right).x - PartValue(controls, binding.left).x,
			           PartValue(controls, binding.up).x - PartValue(controls, binding.down).x};
		}
		else
		{
			current = controls.Value(binding.path);
		}
		if (current.SqrMagnitude() > bestMagnitude)
		{
			best = current;
			bestMagnitude = current.SqrMagnitude();
		}
	}
	return best;
}

void InputAction::Update(const InputControls& controls, double now)
{
	if (!enabled)
	{
		return;
	}
	const math::Vector2 current = Compose(controls);
	if (firstUpdate)
	{
		firstUpdate = false;
		if (!initialStateCheck)
		{
			// What is held already is not a change: wait for the next one.
			lastSeen = current;
			// Uses the same thresholds as later updates, so a button already held does not look
			// newly pressed. Its release then raises no callback, because the phase is still
			// Waiting.
			actuated =
				type == InputActionType::Value ? current.SqrMagnitude() > 0.0f : current.Magnitude() >= PressPoint;
			return;
		}
	}
	if (type == InputActionType::Value)
	{
		UpdateValue(current, now);
	}
	else
	{
		UpdateButton(current, now);
	}
}

void InputAction::Raise(ActionCallbacks& callbacks, InputActionPhase newPhase, double now)
{
	// Set before the callbacks run, so a listener asking the action for its phase gets the new
	// one.
	phase = newPhase;
	if (newPhase == InputActionPhase::Performed)
	{
		performedThisFrame = true;
	}
	CallbackContext context;
	context.action = this;
	context.phase = newPhase;
	context.time = now;
	context.startTime = startTime;
	context.value = value;
	callbacks.Raise(context);
}

void InputAction::UpdateValue(math::Vector2 current, double now)
{
	const bool nowActuated = current.SqrMagnitude() > 0.0f;
	// Or-ing keeps a flag from an earlier update of the same frame, so a press and a release
	// between two BeginFrame calls both stay visible.
	pressedThisFrame = pressedThisFrame || (nowActuated && !actuated);
	releasedThisFrame = releasedThisFrame || (!nowActuated && actuated);
	actuated = nowActuated;
	if (SameValue(current, lastSeen))
	{
		return;
	}
	lastSeen = current;
	if (nowActuated)
	{
		value = current;
		// The phase stays Performed between changes, so only leaving zero raises started. The x
		// values 0, 0.3, 0.6, 0 give started and performed, then performed, then canceled.
		if (!IsInProgress())
		{
			startTime = now;
			Raise(started, InputActionPhase::Started, now);
		}
		Raise(performed, InputActionPhase::Performed, now);
		return;
	}
	// Cleared before canceled is raised, so its listeners read zero.
	value = {};
	Raise(canceled, InputActionPhase::Canceled, now);
	phase = InputActionPhase::Waiting;
}

void InputAction::UpdateButton(math::Vector2 current, double now)
{
	const float magnitude = current.Magnitude();
	const bool nowActuated = magnitude >= PressPoint;
	const bool wentDown = nowActuated && !actuated;
	const bool wentUp = !nowActuated && actuated;
	pressedThisFrame = pressedThisFrame || wentDown;
	releasedThisFrame = releasedThisFrame || wentUp;
	actuated = nowActuated;
	value = {magnitude, 0.0f};
	const Interaction rules = interaction.value_or(Interaction{});
	if (rules.kind == InteractionKind::Tap)
	{
		UpdateTap(nowActuated, wentDown, wentUp, now);
		return;
	}
	if (wentDown)
	{
		startTime = now;
		Raise(started, InputActionPhase::Started, now);
		// With ReleaseOnly the phase stays Started while the button is held; otherwise it is
		// already Performed. Both count as in progress, which the release below relies on.
		if (rules.behavior != PressBehavior::ReleaseOnly)
		{
			Raise(performed, InputActionPhase::Performed, now);
		}
	}
	if (wentUp && IsInProgress())
	{
		if (rules.behavior == PressBehavior::PressOnly)
		{
			Raise(canceled, InputActionPhase::Canceled, now);
		}
		else
		{
			Raise(performed, InputActionPhase::Performed, now);
		}
		phase = InputActionPhase::Waiting;
	}
}

void InputAction::UpdateTap(bool isActuated, bool wentDown, bool wentUp, double now)
{
	// The optional is set here: without an interaction UpdateButton uses the default kind, Press,
	// and never calls this.
	const double duration = static_cast<double>(interaction->duration);
	if (wentDown)
	{
		startTime = now;
		Raise(started, InputActionPhase::Started, now);
	}
	// After a hold was canceled the phase is Waiting, so the later release ends here and raises
	// nothing more.
	if (phase != InputActionPhase::Started)
	{
		return;
	}
	// Held too long: the tap is over even though the button is still down.
	if ((isActuated || wentUp) && now - startTime > duration)
	{
		Raise(canceled, InputActionPhase::Canceled, now);
		phase = InputActionPhase::Waiting;
		return;
	}
	// With a duration of 0.2, a press at 10.0 released at 10.15 performs, while one still held at
	// 10.3 has been canceled above.
	if (wentUp)
	{
		Raise(performed, InputActionPhase::Performed, now);
		phase = InputActionPhase::Waiting;
	}
}

} // namespace platform::input
