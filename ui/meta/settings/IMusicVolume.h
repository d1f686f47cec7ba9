#pragma once

namespace Zarnok::UI
{

/// The music player's volume as the settings screen sets it; the game's music playlist serves it through the root
/// container. Main thread.
class IMusicVolume
{
public:
	virtual ~IMusicVolume() = default;
	virtual void SetMuted(bool muted) = 0;
	/// 0..1.
	virtual void SetMasterVolume(float volume) = 0;
};

} // namespace Zarnok::UI
