/*
 * Simulates playback by bookkeeping: LoadSound turns a WAV header into a duration, Play copies it
 * into a channel as remaining time, and Advance counts it down until the channel stops. Time
 * passes only through Advance, so results do not depend on the real clock. Sound ids are indices
 * into a list that only grows, so an id stays valid as long as the backend lives.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include "platform/audio/internal/WavHeader.h"
#include "platform/core/Assert.h"

#include <algorithm>

namespace platform::audio
{

// A count of 0 or less becomes 1 before the cast, which would turn a negative number into a huge
// size.
RecordingAudioBackend::RecordingAudioBackend(int channelCount)
	: channels(static_cast<std::size_t>(std::max(channelCount, 1)))
{
}

int RecordingAudioBackend::LoadSound(std::span<const std::uint8_t> wavBytes, std::string_view name)
{
	const std::optional<internal::WavInfo> info = internal::ReadWavHeader(wavBytes);
	if (!info)
	{
		// A failed load is logged but takes no id; the next successful load gets it.
		log.push_back("load failed " + std::string(name));
		return -1;
	}
	sounds.push_back({std::string(name), info->Duration()});
	log.push_back("load " + std::string(name));
	return static_cast<int>(sounds.size() - 1);
}

bool RecordingAudioBackend::Play(int channel, int sound, bool loop)
{
	if (!Valid(channel) || sound < 0 || sound >= static_cast<int>(sounds.size()))
	{
		return false;
	}
	Channel& state = channels[static_cast<std::size_t>(channel)];
	// A busy channel is simply taken over, with no "stop" entry in the log. Its gains stay as they
	// were.
	state.sound = sound;
	state.loop = loop;
	state.playing = true;
	state.remaining = sounds[static_cast<std::size_t>(sound)].duration;
	log.push_back("play " + std::to_string(channel) + " " + SoundName(sound) + " loop=" + (loop ? "1" : "0"));
	return true;
}

void RecordingAudioBackend::Stop(int channel)
{
	// Stopping an idle channel changes and logs nothing.
	if (Valid(channel) && channels[static_cast<std::size_t>(channel)].playing)
	{
		channels[static_cast<std::size_t>(channel)].playing = false;
		log.push_back("stop " + std::to_string(channel));
	}
}

void RecordingAudioBackend::SetGains(int channel, float left, float right)
{
	if (Valid(channel))
	{
		channels[static_cast<std::size_t>(channel)].left = left;
		channels[static_cast<std::size_t>(channel)].right = right;
	}
}

void RecordingAudioBackend::SetLooping(int channel, bool loop)
{
	if (Valid(channel))
	{
		channels[static_cast<std::size_t>(channel)].loop = loop;
	}
}

bool RecordingAudioBackend::IsPlaying(int channel) const
{
	return Valid(channel) && channels[static_cast<std::size_t>(channel)].playing;
}

void RecordingAudioBackend::Advance(double seconds)
{
	for (Channel& channel : channels)
	{
		if (!channel.playing)
		{
			continue;
		}
		channel.remaining -= seconds;
		const double duration = sounds[static_cast<std::size_t>(channel.sound)].duration;
		// A looping sound starts its next pass; one that stops looping ends after the pass it is in.
		while (channel.loop && channel.remaining <= 0.0 && duration > 0.0)
		{
			// Adding the duration keeps the overshoot: a 2 s loop with 0.5 s left, advanced by 3
			// s, goes from -2.5 to -0.5 to 1.5. A sound of zero length never enters this loop,
			// which could not end for it, and stops below.
			channel.remaining += duration;
		}
		if (channel.remaining <= 0.0)
		{
			channel.playing = false;
		}
	}
}

const RecordingAudioBackend::Channel& RecordingAudioBackend::GetChannel(int index) const
{
	core::Assert(Valid(index), "RecordingAudioBackend: channel " + std::to_string(index) + " out of range");
	return channels[static_cast<std::size_t>(index)];
}

std::string RecordingAudioBackend::SoundName(int sound) const
{
	return sound >= 0 && sound < static_cast<int>(sounds.size()) ? sounds[static_cast<std::size_t>(sound)].name : "";
}

} // namespace platform::audio
