#pragma once

union SDL_Event;

namespace platform::render
{

/// Something drawn over the game in the window (the debug console): it sees the window's events first and draws
/// after the frame, just before the buffers swap. Main thread only.
class IWindowOverlay
{
public:
	virtual ~IWindowOverlay() = default;
	/// Returns true when the overlay used the event, so the game does not see it. Quit and resize events reach
	/// the game whatever this returns.
	virtual bool HandleEvent(const SDL_Event& event) = 0;
	/// Draws into the finished frame with the window's GL context current.
	virtual void Draw() = 0;
};

} // namespace platform::render
