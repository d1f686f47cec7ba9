#pragma once

#include "platform/core/Assert.h"

#include <string>
#include <string_view>

/// The debug assertion for programming and configuration errors. Stays on in every build.
struct D
{
	/// Thrown by a failed Assert; what() is the colour-tagged message.
	class AssertionFailedException : public platform::core::AssertionException
	{
	public:
		explicit AssertionFailedException(const std::string& message);

		/// The call stack at construction without its first line and without lines naming "AddComponent"; empty
		/// where the toolchain offers no stack trace.
		const std::string& StackTrace() const { return stackTrace; }

		/// stackTrace split at '\n', the first line and every line containing "AddComponent" dropped, the rest
		/// joined with '\n'.
		static std::string FilterStackTrace(std::string_view stackTrace);

	private:
		std::string stackTrace;
	};

	/// Throws AssertionFailedException with "<color=#cc5555ff>" + message + "</color>" when value is false.
	static void Assert(bool value, std::string_view message);
	/// Throws AssertionFailedException with the empty message when value is false.
	static void Assert(bool value);
};
