#pragma once

namespace TavrikLib::SharedLogicBase
{

/// Development check that module states change only while the engine runs a command or makes the default states.
struct SharedCommandCallstack
{
	/// Open on this thread while the engine processes a command or loads the module states; scopes nest.
	class EngineScope
	{
	public:
		EngineScope();
		~EngineScope();
		EngineScope(const EngineScope&) = delete;
		EngineScope& operator=(const EngineScope&) = delete;
	};

	/// Asserts (platform::core::Assert) that an EngineScope is open on this thread, with the message
	/// "<b>You should't change state from client directly! Please use CommandHelper</b>".
	static void CheckCallstack();
	/// CheckCallstack in a development build (platform::core::Application::IsDevelopmentBuild); nothing otherwise.
	static void CheckInDevelopmentBuild();
};

} // namespace TavrikLib::SharedLogicBase
