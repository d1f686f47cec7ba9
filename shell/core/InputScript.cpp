/*
 * Turns script text into a list of timed steps and replays them as input events. Parse splits each
 * line into words, checks its form, its time order and the button state, and stamps the step with
 * its section and scene. Play then runs once a frame: it waits for the section's scene, starts the
 * clock and lets QueueDue send what is due. The index of the next step carries the progress
 * between calls, so a step that has to wait holds back those behind it.
 */
#include "shell/core/InputScript.h"

#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace Zarnok
{

namespace
{

constexpr const char* StepForms =
	"needs \"<seconds> <key> down|up\", \"<seconds> click <object>\", \"<seconds> press <object> [<dx> <dy>]\", "
	"\"<seconds> move <object> <dx> <dy>\", \"<seconds> release\" or \"scene <name>\"";

/// The whole word as a finite number; none for anything else ("1.5s", "inf", "nan", "").
template <typename T>
std::optional<T> ParseFinite(const std::string& word)
{
	T value = 0;
	const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
	// from_chars stops at the first character it cannot use: "1.5s" gives 1.5 with end on the "s",
	// so end must be compared too. It also accepts "inf" and "nan", which isfinite turns away.
	if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
	{
		return std::nullopt;
	}
	return value;
}

double ParseSeconds(const std::string& seconds)
{
	const std::optional<double> value = ParseFinite<double>(seconds);
	if (!value || *value < 0.0)
	{
		throw std::invalid_argument("\"" + seconds + "\" is no number of seconds");
	}
	return *value;
}

float ParsePixels(const std::string& pixels)
{
	const std::optional<float> value = ParseFinite<float>(pixels);
	if (!value)
	{
		throw std::invalid_argument("\"" + pixels + "\" is no offset in pixels");
	}
	return *value;
}

/// The step of a "press", "move" or "release" line; throws std::invalid_argument with why not.
InputScript::Step ParsePointerStep(const std::vector<std::string>& words, InputScript::Step step)
{
	const std::string& verb = words[1];
	if (verb == "release")
	{
		if (words.size() != 2)
		{
			throw std::invalid_argument("needs \"<seconds> release\"");
		}
		step.Kind = InputScript::StepKind::Release;
		return step;
	}
	const bool isPress = verb == "press";
	// A press takes three or five words and a move exactly five, so a lone dx without dy (four
	// words) is refused for both.
	if (words.size() != 5 && !(isPress && words.size() == 3))
	{
		throw std::invalid_argument(isPress ? "needs \"<seconds> press <object> [<dx> <dy>]\""
		                                    : "needs \"<seconds> move <object> <dx> <dy>\"");
	}
	step.Kind = isPress ? InputScript::StepKind::Press : InputScript::StepKind::Move;
	step.Object = words[2];
	if (words.size() == 5)
	{
		step.Offset = {ParsePixels(words[3]), ParsePixels(words[4])};
	}
	return step;
}

/// The step of one line of any form but "scene"; throws std::invalid_argument with why not.
InputScript::Step ParseStep(const std::vector<std::string>& words)
{
	if (words.size() < 2)
	{
		throw std::invalid_argument(StepForms);
	}
	InputScript::Step step;
	step.Seconds = ParseSeconds(words[0]);
	// These verbs go first because their lines have two to five words, while the remaining forms
	// have exactly three.
	if (words[1] == "press" || words[1] == "move" || words[1] == "release")
	{
		return ParsePointerStep(words, std::move(step));
	}
	if (words.size() != 3)
	{
		throw std::invalid_argument(StepForms);
	}
	if (words[1] == "click")
	{
		step.Kind = InputScript::StepKind::Click;
		step.Object = words[2];
		return step;
	}
	// Any second word that is not one of the pointer verbs is taken as a key name, so a misspelt
	// verb ends up in this error.
	const std::optional<platform::input::Key> named = platform::input::KeyFromName(words[1]);
	if (!named || *named == platform::input::Key::None)
	{
		throw std::invalid_argument("\"" + words[1] + "\" names no key");
	}
	step.Key = *named;
	if (words[2] != "down" && words[2] != "up")
	{
		throw std::invalid_argument("\"" + words[2] + "\" is neither down nor up");
	}
	step.Down = words[2] == "down";
	return step;
}

/// Follows the left button through the script: a press needs it up, a move or release needs it held.
void TrackHold(InputScript::StepKind kind, bool& held)
{
	if (kind == InputScript::StepKind::Press && held)
	{
		throw std::invalid_argument("presses while the left button is held");
	}
	if ((kind == InputScript::StepKind::Move || kind == InputScript::StepKind::Release) && !held)
	{
		throw std::invalid_argument("needs the left button held by an earlier press");
	}
	if (kind == InputScript::StepKind::Press || kind == InputScript::StepKind::Release)
	{
		held = kind == InputScript::StepKind::Press;
	}
}

std::vector<std::string> Words(const std::string& line)
{
	std::istringstream stream(line);
	std::vector<std::string> words;
	for (std::string word; stream >> word;)
	{
		words.push_back(std::move(word));
	}
	return words;
}

} // namespace

InputScript InputScript::Parse(std::string_view text)
{
	InputScript script;
	std::istringstream lines{std::string(text)};
	int number = 0;
	int section = 0;
	std::string scene(RaidScene);
	double sectionSeconds = 0.0;
	bool held = false;
	for (std::string line; std::getline(lines, line);)
	{
		++number;
		const std::vector<std::string> words = Words(line);
		// Words yields no empty words, so the first word has a first character to test.
		if (words.empty() || words.front().front() == '#')
		{
			continue;
		}
		try
		{
			if (words.front() == "scene")
			{
				if (words.size() != 2)
				{
					throw std::invalid_argument("needs \"scene <name>\"");
				}
				// Each "scene" line gets a new number, even when it repeats the current name, so
				// its steps get a clock of their own.
				++section;
				scene = words[1];
				sectionSeconds = 0.0;
				continue;
			}
			Step step = ParseStep(words);
			// Equal times are allowed and keep their line order. After a step at 2.0, one at 1.5
			// throws, unless a "scene" line in between has set the limit back to 0.
			if (step.Seconds < sectionSeconds)
			{
				throw std::invalid_argument("goes back in time");
			}
			TrackHold(step.Kind, held);
			sectionSeconds = step.Seconds;
			step.Section = section;
			step.Scene = scene;
			script.steps.push_back(std::move(step));
		}
		catch (const std::invalid_argument& error)
		{
			// The number counts blank and comment lines too, so it matches what an editor shows.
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
	// Binary mode may leave a '\r' at the end of a line; Words drops it as whitespace.
	return Parse(std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()));
}

void InputScript::QueueDue(double seconds, platform::input::InputSystem& input, const ClickPoint& clickPoint)
{
	// Fixed before the loop, so one call cannot run into the next section, whose seconds count
	// from another start. The 0 is a mere placeholder: when finished, the loop does not run.
	const int section = Finished() ? 0 : steps[next].Section;
	for (; next < steps.size() && steps[next].Section == section && steps[next].Seconds <= seconds; ++next)
	{
		const Step& step = steps[next];
		if (step.Kind == StepKind::Key)
		{
			input.QueueEvent(platform::input::KeyEvent{step.Key, step.Down});
			continue;
		}
		if (step.Kind != StepKind::Release)
		{
			const std::optional<platform::math::Vector2> at = clickPoint ? clickPoint(step.Object) : std::nullopt;
			if (!at)
			{
				// next has not moved, so the following call tries this same step again. Without a
				// clickPoint function, a click, press or move waits here for good.
				return;
			}
			// Kept in the member because a later release names no object and goes up at this
			// point.
			pointer = *at + step.Offset;
		}
		if (step.Kind == StepKind::Move)
		{
			input.QueueEvent(platform::input::MouseMotionEvent{pointer});
			continue;
		}
		const bool down = step.Kind != StepKind::Release;
		input.QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, down, pointer});
		if (step.Kind == StepKind::Click)
		{
			input.QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, false, pointer});
		}
	}
}

void InputScript::Play(double gameSeconds, const SceneLoaded& sceneLoaded, platform::input::InputSystem& input,
                       const ClickPoint& clickPoint)
{
	if (Finished())
	{
		return;
	}
	// The scene is asked about only until the clock starts; after that the section runs on even if
	// the scene is unloaded.
	if (!sectionStart)
	{
		if (!sceneLoaded(steps[next].Scene))
		{
			return;
		}
		sectionStart = gameSeconds;
	}
	const int section = steps[next].Section;
	QueueDue(gameSeconds - *sectionStart, input, clickPoint);
	// The section ran out, so the next one is tried in the same frame. If its scene is already
	// loaded, its clock starts at this gameSeconds and its steps at 0 go out at once. A "scene"
	// line with no steps leaves no trace in the list, so its scene is not waited for.
	if (!Finished() && steps[next].Section != section)
	{
		sectionStart.reset();
		Play(gameSeconds, sceneLoaded, input, clickPoint);
	}
}

} // namespace Zarnok
