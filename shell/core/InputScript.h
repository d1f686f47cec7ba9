#pragma once

#include "platform/input/Key.h"
#include "platform/math/Vector2.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::input
{
class InputSystem;
}

namespace Zarnok
{

/// Key presses, pointer clicks and left-button holds replayed into the input system as a player's keyboard and mouse
/// make them (zarnok --input-script). One step a line:
///   "<seconds> <key> down|up"   the key by its control name ("w", "space", "leftArrow");
///   "<seconds> click <object>"  a left click (button down and up in one frame) at the centre of the active UI
///                               object of that name or "Root/Child" path; while there is none, or it is a control
///                               that takes no clicks, the click and every step after it wait for it;
///   "<seconds> press <object> [<dx> <dy>]"  the left button goes down at the object's centre plus the offset
///                               (screen pixels, y up) and stays down; it waits for the object as a click does;
///   "<seconds> move <object> <dx> <dy>"  the held pointer moves to the object's centre plus the offset (a drag);
///                               it waits for the object too;
///   "<seconds> release"         the left button goes up where the pointer is.
/// A press needs the button up, a move or release needs it held (from an earlier line), as a finger would.
/// "scene <name>" starts a section: the seconds of its steps count from the first frame on which that scene is
/// loaded and the steps before the section were all sent. Steps before any "scene" line count from the moment the
/// raid scene ("Gameplay") was first loaded. Within a section the seconds never decrease; blank lines and lines
/// starting with '#' are skipped. Main thread only.
class InputScript
{
public:
	static constexpr std::string_view RaidScene = "Gameplay";

	enum class StepKind
	{
		Key,
		Click,
		Press,
		Move,
		Release,
	};

	struct Step
	{
		double Seconds = 0.0;
		StepKind Kind = StepKind::Key;
		platform::input::Key Key = platform::input::Key::None;
		bool Down = false;
		/// The object a click, press or move aims at; empty for key and release steps.
		std::string Object;
		/// Added to the object's centre by a press or move (screen pixels, y up).
		platform::math::Vector2 Offset;
		/// The section's number (0 before the first "scene" line) and the scene that starts its clock.
		int Section = 0;
		std::string Scene = std::string(RaidScene);
	};

	/// The screen point of a click on the named object (its centre); nullopt while it cannot be clicked.
	using ClickPoint = std::function<std::optional<platform::math::Vector2>(std::string_view object)>;
	/// True while the named scene is loaded.
	using SceneLoaded = std::function<bool(std::string_view scene)>;

	/// Throws std::invalid_argument naming the first bad line and why.
	static InputScript Parse(std::string_view text);
	/// Parse of the file's text; throws std::invalid_argument also when it cannot be read.
	static InputScript Load(const std::filesystem::path& file);

	/// Queues into input, in order, every step of the current section not queued yet whose time has come at
	/// `seconds` of the section's clock; stops at a click, press or move that cannot land yet and at the section's
	/// end.
	void QueueDue(double seconds, platform::input::InputSystem& input, const ClickPoint& clickPoint = {});
	/// One frame of the replay at `gameSeconds` of the game clock: starts the current section's clock once its
	/// scene is loaded, then queues what is due.
	void Play(double gameSeconds, const SceneLoaded& sceneLoaded, platform::input::InputSystem& input,
	          const ClickPoint& clickPoint);

	const std::vector<Step>& Steps() const { return steps; }
	/// Every step was queued.
	bool Finished() const { return next == steps.size(); }

private:
	std::vector<Step> steps;
	std::size_t next = 0;
	/// Where the last click, press or move put the pointer; a release lets go there.
	platform::math::Vector2 pointer;
	/// Game seconds at which the current section's clock started; none before its scene was loaded.
	std::optional<double> sectionStart;
};

} // namespace Zarnok
