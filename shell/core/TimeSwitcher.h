#pragma once

namespace TavrikLib::Utils
{

/// The process-wide time scale as the product of one factor per kind of slowdown; a kind never set counts as 1.
/// Factors last for the process (setting 1 neutralises a kind). Main thread only; needs a current engine.
class TimeSwitcher
{
public:
	enum class TimeType
	{
		Game = 0,
		Pause = 1,
		System = 2,
	};

	/// Stores scale for id (replacing an earlier factor of that kind) and sets the engine's time scale to the
	/// product of every stored factor, multiplied in the order the kinds were first set. [Limit: scale >= 0]
	static void SetTimescale(TimeType id, float scale);
	/// The factor last stored for id. Throws platform::runtime::KeyNotFoundError for a kind never set.
	static float GetTimescale(TimeType id);
};

} // namespace TavrikLib::Utils
