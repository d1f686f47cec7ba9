#pragma once

#include <cstdint>

namespace platform::audio
{

/// A playing voice of the current audio system, held by value. Once the sound ended (or its voice was reused) it
/// reports not playing and every operation does nothing; a default handle is such a handle.
struct SoundHandle
{
	std::uint32_t voice = 0;
	/// 0: no voice.
	std::uint32_t generation = 0;

	/// True while the voice still plays.
	bool IsPlaying() const;
	void Stop() const;
	/// Fades to silence over seconds, then stops. [Limit: seconds >= 0; 0 stops at once]
	void FadeOut(float seconds) const;
	/// Fades the voice's own volume to volume (0..1) over seconds, and keeps playing.
	void FadeTo(float volume, float seconds) const;
	void SetLooping(bool loop) const;

	bool operator==(const SoundHandle&) const = default;
};

} // namespace platform::audio
