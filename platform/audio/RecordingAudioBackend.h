#pragma once

#include "platform/audio/IAudioBackend.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::audio
{

/// A mixer without a device, for tests and headless runs: it keeps what each channel plays and for how long (from
/// the WAV header), ages sounds with Advance and logs every call.
class RecordingAudioBackend final : public IAudioBackend
{
public:
	struct Channel
	{
		int sound = -1;
		bool loop = false;
		bool playing = false;
		double remaining = 0.0;
		float left = 1.0f;
		float right = 1.0f;
	};

	explicit RecordingAudioBackend(int channelCount = 32);

	std::string Name() const override { return "Recording"; }
	int ChannelCount() const override { return static_cast<int>(channels.size()); }
	int LoadSound(std::span<const std::uint8_t> wavBytes, std::string_view name) override;
	bool Play(int channel, int sound, bool loop) override;
	void Stop(int channel) override;
	void SetGains(int channel, float left, float right) override;
	void SetLooping(int channel, bool loop) override;
	bool IsPlaying(int channel) const override;
	void Advance(double seconds) override;

	/// [Limit: 0 <= index < ChannelCount(); asserts otherwise]
	const Channel& GetChannel(int index) const;
	/// The name given to LoadSound for a sound id; "" when unknown.
	std::string SoundName(int sound) const;
	/// Every call as text, e.g. "play 3 click loop=0", "stop 3".
	const std::vector<std::string>& Log() const { return log; }

private:
	struct Sound
	{
		std::string name;
		double duration = 0.0;
	};
	bool Valid(int channel) const { return channel >= 0 && channel < ChannelCount(); }

	std::vector<Channel> channels;
	std::vector<Sound> sounds;
	std::vector<std::string> log;
};

} // namespace platform::audio
