#pragma once

namespace TavrikLib::SharedLogicBase
{

/// Development checks of who is on the call stack: that module states change only while the engine runs a command
/// or makes the default states, and whether the profile viewer (zarnok-profile) is running a module query.
struct SharedCommandCallstack
{
	/// Open on this thread for as long as it lives; scopes of one kind nest.
	template <class Kind>
	class Scope
	{
	public:
		Scope() { ++openCount; }
		~Scope() { --openCount; }
		Scope(const Scope&) = delete;
		Scope& operator=(const Scope&) = delete;

		/// True while a scope of this kind is open on this thread.
		static bool IsOpen() { return openCount > 0; }

	private:
		static inline thread_local int openCount = 0;
	};
	struct EngineKind;
	struct ProfileViewerKind;
	/// Open while the engine processes a command or loads the module states.
	using EngineScope = Scope<EngineKind>;
	/// Open while the profile viewer runs a module query.
	using ProfileViewerScope = Scope<ProfileViewerKind>;

	/// Asserts (platform::core::Assert) that an EngineScope is open on this thread, with the message
	/// "<b>You should't change state from client directly! Please use CommandHelper</b>".
	static void CheckCallstack();
	/// CheckCallstack in a development build (platform::core::Application::IsDevelopmentBuild); nothing otherwise.
	/// The first statement of every module command method.
	static void CheckInDevelopmentBuild();
	/// True while a ProfileViewerScope is open on this thread.
	static bool CheckProfileViewer() { return ProfileViewerScope::IsOpen(); }
};

} // namespace TavrikLib::SharedLogicBase
