#pragma once

#include <string_view>

namespace Zarnok::UI
{

class AScreen;
class FlowController;

/// One navigation state of the flow controller: Go shows, hides and closes the screens of the state; Back undoes
/// them and enters the parent state.
class Transition
{
public:
	explicit Transition(FlowController& controller) : flow(controller) {}
	virtual ~Transition() = default;

	/// The state's name (its class in the navigation table).
	virtual std::string_view Name() const = 0;
	/// The screen it shows, or null.
	virtual AScreen* Go() { return nullptr; }
	virtual void Back() {}

protected:
	FlowController& flow;
};

} // namespace Zarnok::UI
