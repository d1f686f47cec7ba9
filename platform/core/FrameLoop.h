#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform::core
{

/// The phases of one frame, in order. Libraries that advance in a phase (input, network, physics, tweens,
/// animation, UI, render) register hooks into it; a hook runs after the phase's own engine work.
enum class FramePhase : std::uint8_t
{
	PlatformEvents,       // window and input events; raise pause, focus and quit here
	MainThreadQueue,      // calls posted from worker threads, then queued log lines
	Network,              // room client and HTTP transfers
	SceneActivation,      // finished scene loads activate (wake, enable, completion callbacks)
	Start,                // start callbacks of newly enabled components
	FixedUpdate,          // after each fixed update (0..n per frame)
	PhysicsStep,          // after the FixedUpdate hooks of each fixed step
	Update,               // per-frame update
	Routines,             // routines whose wait is over, then delayed calls
	Tweens,               // tweens advance
	Animation,            // animators, particles, navigation agents
	LateUpdate,           // late update
	NetworkSerialization, // room view serialisation
	UserInterface,        // layout, graphic rebuild, canvas sorting
	Render,               // cameras, then canvases
	EndOfFrame,           // routines waiting for the end of the frame
	Destruction,          // deferred destruction
	ClockAdvance,         // frame counter and clocks advance
	ApplicationQuit,      // once, after the quit callbacks of the components (not a per-frame phase)
};

/// Number of FramePhase values.
inline constexpr int FramePhaseCount = static_cast<int>(FramePhase::ApplicationQuit) + 1;

/// Name of a phase for log lines ("Update").
std::string_view FramePhaseName(FramePhase phase);

/// Identifies an added hook; 0 is never handed out.
using PhaseHookId = std::uint64_t;

/// How the real-time loop runs.
struct RunOptions
{
	/// Frames to run before quitting; 0 runs until a quit request.
	std::int64_t MaxFrames = 0;
};

/// Static facade over the current engine's frame loop (see Engine). Main thread only.
class FrameLoop
{
public:
	/// Runs one frame on the current engine, its deltas measured by the engine's clock.
	static void Step();
	/// Runs frames until a quit request or the frame limit, pacing each frame to the target frame rate with the
	/// engine's clock; then runs the quit callbacks (once). Returns the exit code given to RequestQuit (0 at the
	/// frame limit).
	static int Run(const RunOptions& options);
	/// Adds callback to run in phase, after the hooks added before it; a hook added during a phase first runs in
	/// the next frame. An exception escaping it is logged with the phase name.
	static PhaseHookId AddPhaseHook(FramePhase phase, std::function<void()> callback);
	/// Removes a hook; false when the id is unknown. Safe from inside a hook.
	static bool RemovePhaseHook(PhaseHookId id);
	/// Ends the loop after the current frame; the components' quit callbacks run then. A second request is
	/// ignored.
	static void RequestQuit(int exitCode);
	static bool IsQuitRequested();
	/// Raises the application pause callback (minimise/restore) of every woken component of an active object.
	static void RaiseApplicationPause(bool paused);
	/// Raises the application focus callback (focus gained/lost) the same way.
	static void RaiseApplicationFocus(bool focused);
};

} // namespace platform::core
