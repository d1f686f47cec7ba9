#pragma once

namespace TavrikLib::SharedLogicBase
{

/// Process-wide defaults of the shared logic that client and backend must agree on.
struct SharedLogicSettings
{
	/// Whether a new engine executes development commands (record names with "DEV" or "Debug") and whether the
	/// debug commands of the meta module change the state. Starts false; the client's start-up sets it once the logic
	/// core is built, the backend before it builds one, and tests pass it per engine (EngineOptions).
	static bool IsDebug;
};

} // namespace TavrikLib::SharedLogicBase
