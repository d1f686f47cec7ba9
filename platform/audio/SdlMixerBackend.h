#pragma once

#include "platform/audio/IAudioBackend.h"

#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform::audio
{

/// The real mixer: SDL2_mixer on the SDL audio device (SDL_AUDIODRIVER=dummy runs it without one). Looping is
/// fixed when a sound starts: SetLooping only affects the next start.
class SdlMixerBackend final : public IAudioBackend
{
public:
	/// Opens the audio device at 44.1 kHz stereo with channelCount channels; nullptr (logged error) when SDL audio
	/// or the mixer cannot be opened. Only one may exist at a time.
	static std::unique_ptr<SdlMixerBackend> Open(int channelCount);
	/// Stops every channel, frees the sounds and closes the device.
	~SdlMixerBackend() override;

	std::string Name() const override;
	int ChannelCount() const override { return channelCount; }
	int LoadSound(std::span<const std::uint8_t> wavBytes, std::string_view name) override;
	bool Play(int channel, int sound, bool loop) override;
	void Stop(int channel) override;
	void SetGains(int channel, float left, float right) override;
	void SetLooping(int channel, bool loop) override;
	bool IsPlaying(int channel) const override;
	void Advance(double /*seconds*/) override {}

private:
	explicit SdlMixerBackend(int channels) : channelCount(channels) {}

	struct ChunkDeleter
	{
		void operator()(Mix_Chunk* chunk) const;
	};

	int channelCount = 0;
	std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks;
};

} // namespace platform::audio
