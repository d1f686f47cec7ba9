#pragma once

namespace Zarnok
{

/// What this run of the client remembers across its scenes: set by the raid, read by the meta game. Declared here,
/// below both, so that the raid's world needs no meta screen. Main thread only.
struct SessionFlags
{
	/// Set by the raid statistics when a raid of this run ended with the player extracted; never cleared.
	static inline bool ExtractedThisSession = false;
};

} // namespace Zarnok
