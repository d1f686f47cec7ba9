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

constexpr const char* StepForms = "needs \"<seconds> <key> down|up\", \"<seconds> click <object>\" or \"scene <name>\"";

double ParseSeconds(const std::string& seconds)
{
	double value = 0.0;
	const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
	if (error != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(value) || value < 0.0)
	{
		throw std::invalid_argument("\"" + seconds + "\" is no number of seconds");
	}
	return value;
}

/// The step of one line "<seconds> <key> down|up" or "<seconds> click <object>"; throws std::invalid_argument with
/// why not.
InputScript::Step ParseStep(const std::vector<std::string>& words)
{
	if (words.size() != 3)
	{
		throw std::invalid_argument(StepForms);
	}
	InputScript::Step step;
	step.Seconds = ParseSeconds(words[0]);
	if (words[1] == "click")
	{
		step.Click = words[2];
		return step;
	}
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
	for (std::string line; std::getline(lines, line);)
	{
		++number;
		const std::vector<std::string> words = Words(line);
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
				++section;
				scene = words[1];
				sectionSeconds = 0.0;
				continue;
			}
			Step step = ParseStep(words);
			if (step.Seconds < sectionSeconds)
			{
				throw std::invalid_argument("goes back in time");
			}
			sectionSeconds = step.Seconds;
			step.Section = section;
			step.Scene = scene;
			script.steps.push_back(std::move(step));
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

void InputScript::QueueDue(double seconds, platform::input::InputSystem& input, const ClickPoint& clickPoint)
{
	const int section = Finished() ? 0 : steps[next].Section;
	for (; next < steps.size() && steps[next].Section == section && steps[next].Seconds <= seconds; ++next)
	{
		const Step& step = steps[next];
		if (step.Click.empty())
		{
			input.QueueEvent(platform::input::KeyEvent{step.Key, step.Down});
			continue;
		}
		const std::optional<platform::math::Vector2> at = clickPoint ? clickPoint(step.Click) : std::nullopt;
		if (!at)
		{
			return;
		}
		input.QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, true, *at});
		input.QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, false, *at});
	}
}

void InputScript::Play(double gameSeconds, const SceneLoaded& sceneLoaded, platform::input::InputSystem& input,
                       const ClickPoint& clickPoint)
{
	if (Finished())
	{
		return;
	}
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
	if (!Finished() && steps[next].Section != section)
	{
		sectionStart.reset();
		Play(gameSeconds, sceneLoaded, input, clickPoint);
	}
}

} // namespace Zarnok
