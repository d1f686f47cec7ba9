/*
 * Maps the backend onto SDL_mixer: channel numbers are passed on unchanged, and a sound id is an
 * index into the owned chunks. Open starts SDL audio, then the device, then the channels, and the
 * destructor takes them down in reverse. Channel numbers are range-checked before they reach the
 * mixer, because it gives -1 a meaning of its own, such as every channel.
 */
#include "platform/audio/SdlMixerBackend.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform::audio
{

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(int channelCount)
{
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
	{
		core::Log::Error(std::string("Audio: SDL audio failed to start: ") + SDL_GetError());
		return nullptr;
	}
	if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
	{
		core::Log::Error(std::string("Audio: the mixer failed to open: ") + Mix_GetError());
		// No object exists yet whose destructor would undo the SDL start, so it is undone here.
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return nullptr;
	}
	const int channels = std::max(channelCount, 1);
	Mix_AllocateChannels(channels);
	// The constructor is private, which rules out std::make_unique.
	return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(channels));
}

SdlMixerBackend::~SdlMixerBackend()
{
	// The order matters: playback halts before the chunks it reads are freed, and they are freed
	// while the mixer is still open. Left to member destruction, the chunks would go only after
	// Mix_CloseAudio.
	Mix_HaltChannel(-1);
	chunks.clear();
	Mix_CloseAudio();
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const
{
	Mix_FreeChunk(chunk);
}

std::string SdlMixerBackend::Name() const
{
	const char* driver = SDL_GetCurrentAudioDriver();
	return std::string("SDL_mixer (") + (driver != nullptr ? driver : "none") + ")";
}

int SdlMixerBackend::LoadSound(std::span<const std::uint8_t> wavBytes, std::string_view name)
{
	SDL_RWops* stream = SDL_RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size()));
	// The argument 1 makes the mixer close the stream, also when decoding fails.
	Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
	if (chunk == nullptr)
	{
		core::Log::Error("Audio: cannot decode " + std::string(name) + ": " + Mix_GetError());
		return -1;
	}
	chunks.emplace_back(chunk);
	return static_cast<int>(chunks.size() - 1);
}

bool SdlMixerBackend::Play(int channel, int sound, bool loop)
{
	if (channel < 0 || channel >= channelCount || sound < 0 || sound >= static_cast<int>(chunks.size()))
	{
		return false;
	}
	// The mixer counts extra repeats: -1 loops without end, 0 plays once. It returns the channel
	// used or -1 on failure, so the comparison covers both.
	return Mix_PlayChannel(channel, chunks[static_cast<std::size_t>(sound)].get(), loop ? -1 : 0) == channel;
}

void SdlMixerBackend::Stop(int channel)
{
	if (channel >= 0 && channel < channelCount)
	{
		Mix_HaltChannel(channel);
	}
}

void SdlMixerBackend::SetGains(int channel, float left, float right)
{
	if (channel < 0 || channel >= channelCount)
	{
		return;
	}
	// The louder side sets the channel volume and panning scales each side relative to it. Gains
	// of 0.25 and 0.5 give volume 64 of 128 and panning 128 and 255. When both are 0, panning
	// stays at 255, which avoids dividing by zero.
	const float loudest = std::clamp(std::max(left, right), 0.0f, 1.0f);
	Mix_Volume(channel, static_cast<int>(std::lround(loudest * MIX_MAX_VOLUME)));
	// Panning carries the balance; the channel volume carries the loudness.
	const auto side = [loudest](float gain)
	{ return static_cast<Uint8>(loudest > 0.0f ? std::lround(std::clamp(gain / loudest, 0.0f, 1.0f) * 255.0f) : 255); };
	Mix_SetPanning(channel, side(left), side(right));
}

void SdlMixerBackend::SetLooping(int /*channel*/, bool /*loop*/) {}

bool SdlMixerBackend::IsPlaying(int channel) const
{
	return channel >= 0 && channel < channelCount && Mix_Playing(channel) != 0;
}

} // namespace platform::audio
