#pragma once

#include "platform/input/Key.h"

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform::input
{
class InputSystem;
}

namespace Zarnok
{

/// Key presses replayed into the input system as a player's keyboard makes them (zarnok --input-script): one step a
/// line, "<seconds> <key> down|up", the game seconds counted from the moment the raid scene was first loaded and
/// never decreasing, the key by its control name ("w", "space", "leftArrow"); blank lines and lines starting with '#'
/// are skipped. Main thread only.
class InputScript
{
public:
	struct Step
	{
		double Seconds = 0.0;
		platform::input::Key Key = platform::input::Key::None;
		bool Down = false;
	};

	/// Throws std::invalid_argument naming the first bad line and why.
	static InputScript Parse(std::string_view text);
	/// Parse of the file's text; throws std::invalid_argument also when it cannot be read.
	static InputScript Load(const std::filesystem::path& file);

	/// Queues into input, in order, every step not queued yet whose time has come at `seconds`.
	void QueueDue(double seconds, platform::input::InputSystem& input);

	const std::vector<Step>& Steps() const { return steps; }
	/// Every step was queued.
	bool Finished() const { return next == steps.size(); }

private:
	std::vector<Step> steps;
	std::size_t next = 0;
};

} // namespace Zarnok
