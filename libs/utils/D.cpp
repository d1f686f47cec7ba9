/*
 * Builds the failure raised by both Assert overloads: the exception captures the call stack as it
 * is constructed and stores a filtered copy beside the message.
 */
#include "libs/utils/D.h"

#include "platform/core/Log.h"

#include <vector>

D::AssertionFailedException::AssertionFailedException(const std::string& message)
	: platform::core::AssertionException(message)
	, stackTrace(FilterStackTrace(platform::core::Log::CaptureStackTrace()))
{
}

std::string D::AssertionFailedException::FilterStackTrace(std::string_view stackTrace)
{
	std::vector<std::string_view> lines;
	std::size_t from = 0;
	while (true)
	{
		const std::size_t end = stackTrace.find('\n', from);
		// Text after the last '\n' also counts as a line, so empty input yields one empty line,
		// which the loop below then skips.
		lines.push_back(stackTrace.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
		if (end == std::string_view::npos)
		{
			break;
		}
		from = end + 1;
	}
	std::string result;
	// A flag, because testing result for emptiness would lose the separator after a kept first
	// line that is itself empty.
	bool first = true;
	for (std::size_t i = 1; i < lines.size(); ++i)
	{
		if (lines[i].find("AddComponent") != std::string_view::npos)
		{
			continue;
		}
		if (!first)
		{
			result.push_back('\n');
		}
		result.append(lines[i]);
		first = false;
	}
	return result;
}

void D::Assert(bool value, std::string_view message)
{
	if (!value)
	{
		throw AssertionFailedException("<color=#cc5555ff>" + std::string(message) + "</color>");
	}
}

void D::Assert(bool value)
{
	if (!value)
	{
		throw AssertionFailedException("");
	}
}
