#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::audio
{

/// The mixer the audio system drives: a fixed set of channels, each playing one loaded sound at a time with a
/// left and right gain. Main thread only.
class IAudioBackend
{
public:
	virtual ~IAudioBackend() = default;

	/// "SDL_mixer (<driver>)", "Recording".
	virtual std::string Name() const = 0;
	/// Channels available; the audio system plays at most this many voices. At least 1.
	virtual int ChannelCount() const = 0;
	/// Decodes a WAV file; its id (>= 0), or -1 when the bytes cannot be decoded.
	virtual int LoadSound(std::span<const std::uint8_t> wavBytes, std::string_view name) = 0;
	/// Starts sound on channel (stopping what played there). False when the channel or sound is unknown.
	virtual bool Play(int channel, int sound, bool loop) = 0;
	virtual void Stop(int channel) = 0;
	/// Gains 0..1 per side.
	virtual void SetGains(int channel, float left, float right) = 0;
	/// Turns looping of the sound on a channel on or off (a sound that stops looping ends after its current pass).
	virtual void SetLooping(int channel, bool loop) = 0;
	virtual bool IsPlaying(int channel) const = 0;
	/// Time passes (seconds): a backend that plays nothing for real ages its sounds here.
	virtual void Advance(double seconds) = 0;
};

} // namespace platform::audio
