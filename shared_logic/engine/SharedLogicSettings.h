#pragma once

namespace TavrikLib::SharedLogicBase
{

/// Process-wide defaults of the shared logic that client and backend must agree on.
struct SharedLogicSettings
{
	/// Whether a new engine executes development commands (record names with "DEV" or "Debug") and whether the
	/// debug commands of the meta module change the state. On in debug builds, off in release builds; the start-up
	/// and the backend may set it before building an engine, and tests pass it per engine (EngineOptions).
	static bool IsDebug;
};

} // namespace TavrikLib::SharedLogicBase
