/*
 * Parses a text of timed key changes and feeds them to the input system as their time comes. Load
 * reads a file and hands its text to Parse, which builds the step list line by line and throws at
 * the first bad one. QueueDue then walks that list with a cursor that only moves forward, so the
 * ascending times Parse enforces are what let it stop at the first step not yet due.
 */
#include "shell/InputScript.h"

#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Zarnok
{

namespace
{

/// The step of one line "<seconds> <key> down|up"; throws std::invalid_argument with why not.
InputScript::Step ParseStep(const std::string& line)
{
	std::istringstream words(line);
	std::string seconds;
	std::string key;
	std::string state;
	std::string extra;
	// The last extraction has to fail: a fourth word, as in "1.5 w down x", makes the line
	// invalid.
	if (!(words >> seconds >> key >> state) || (words >> extra))
	{
		throw std::invalid_argument("needs \"<seconds> <key> down|up\"");
	}
	InputScript::Step step;
	const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), step.Seconds);
	// from_chars stops at the first character it cannot use, so the end check rejects "1.5s"; it
	// also accepts "inf" and "nan", which isfinite turns away.
	if (error != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(step.Seconds) ||
	    step.Seconds < 0.0)
	{
		throw std::invalid_argument("\"" + seconds + "\" is no number of seconds");
	}
	const std::optional<platform::input::Key> named = platform::input::KeyFromName(key);
	if (!named || *named == platform::input::Key::None)
	{
		throw std::invalid_argument("\"" + key + "\" names no key");
	}
	step.Key = *named;
	if (state != "down" && state != "up")
	{
		throw std::invalid_argument("\"" + state + "\" is neither down nor up");
	}
	step.Down = state == "down";
	return step;
}

} // namespace

InputScript InputScript::Parse(std::string_view text)
{
	InputScript script;
	std::istringstream lines{std::string(text)};
	int number = 0;
	for (std::string line; std::getline(lines, line);)
	{
		// Counted before any line is skipped, so the number in an error matches the line in the
		// file.
		++number;
		if (!line.empty() && line.back() == '\r')
		{
			line.pop_back();
		}
		if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#')
		{
			continue;
		}
		try
		{
			const Step step = ParseStep(line);
			// Equal times are allowed, so several keys can change at the same moment, in file
			// order.
			if (!script.steps.empty() && step.Seconds < script.steps.back().Seconds)
			{
				throw std::invalid_argument("goes back in time");
			}
			script.steps.push_back(step);
		}
		catch (const std::invalid_argument& error)
		{
			throw std::invalid_argument("input script line " + std::to_string(number) + ": " + error.what());
		}
	}
	return script;
}

InputScript InputScript::Load(const std::filesystem::path& file)
{
	std::ifstream stream(file, std::ios::binary);
	if (!stream)
	{
		throw std::invalid_argument("cannot read the input script " + file.string());
	}
	return Parse(std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()));
}

void InputScript::QueueDue(double seconds, platform::input::InputSystem& input)
{
	// With steps at 0.5, 0.5 and 2.0, a call at 1.0 queues two and leaves next at 2.
	for (; next < steps.size() && steps[next].Seconds <= seconds; ++next)
	{
		input.QueueEvent(platform::input::KeyEvent{steps[next].Key, steps[next].Down});
	}
}

} // namespace Zarnok
