/*
 * Plays named sound groups on a fixed set of voices, where voice i drives backend channel i. Play
 * picks a variation, loads its sound, claims a voice and starts the channel; the returned handle
 * pairs the voice index with a generation, so it stops matching once the voice is reused. Update
 * then moves time on, retires finished voices, runs fades and sends fresh gains. Voices are
 * retired through End, and the steps worth recording leave a cue. SoundHandle's methods forward to
 * the current system.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SoundAsset.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <vector>

namespace platform::audio
{
namespace
{

/// Live systems in creation order; the last is current. A stack, so that systems may end in any order.
std::vector<AudioSystem*>& LiveSystems()
{
	static std::vector<AudioSystem*> systems;
	return systems;
}

} // namespace

AudioSystem::AudioSystem(std::unique_ptr<IAudioBackend> audioBackend, int seed)
	: backend(std::move(audioBackend))
	, random(seed)
{
	core::AssertNotNull(backend, "AudioSystem: no backend");
	voices.resize(static_cast<std::size_t>(std::clamp(backend->ChannelCount(), 1, MaxVoices)));
	LiveSystems().push_back(this);
	// Without a current engine there is no hook, and the owner has to call Update itself.
	if (core::Engine* engine = core::Engine::Current())
	{
		hookedEngine = engine;
		hook = core::FrameLoop::AddPhaseHook(core::FramePhase::LateUpdate,
		                                     [this] { Update(static_cast<double>(core::Time::UnscaledDeltaTime())); });
	}
}

AudioSystem::~AudioSystem()
{
	// The stored engine pointer is only compared, not dereferenced, so the engine may already be
	// gone.
	if (hookedEngine != nullptr && core::Engine::Current() == hookedEngine)
	{
		core::FrameLoop::RemovePhaseHook(hook);
	}
	for (std::size_t i = 0; i < voices.size(); ++i)
	{
		if (voices[i].active)
		{
			backend->Stop(static_cast<int>(i));
		}
	}
	std::erase(LiveSystems(), this);
}

AudioSystem* AudioSystem::Current()
{
	return LiveSystems().empty() ? nullptr : LiveSystems().back();
}

AudioSystem& AudioSystem::Require()
{
	AudioSystem* current = Current();
	core::Assert(current != nullptr, "No audio system is current");
	return *current;
}

void AudioSystem::AddGroup(SoundGroup group)
{
	core::Assert(!group.name.empty() && !group.variations.empty(),
	             "AudioSystem::AddGroup: a group needs a name and a variation");
	// The key is copied out first because the group is moved in the same call.
	std::string name = group.name;
	// Replacing a group does not change voices already playing, since Play copies the settings
	// they need.
	groups.insert_or_assign(std::move(name), std::move(group));
}

bool AudioSystem::LoadGroups(std::string_view resourcePath)
{
	const std::optional<std::string> text = core::Resources::ReadText(resourcePath, ".json");
	if (!text)
	{
		core::Log::Error("Audio: cannot read sound groups \"" + std::string(resourcePath) + "\"");
		return false;
	}
	SoundGroupsResult result = ParseSoundGroups(*text);
	if (!result.groups)
	{
		core::Log::Error("Audio: " + std::string(resourcePath) + ": " + result.error);
		return false;
	}
	// Reached only when the whole text parsed, so a bad file leaves the existing groups untouched.
	for (SoundGroup& group : *result.groups)
	{
		AddGroup(std::move(group));
	}
	return true;
}

const SoundGroup* AudioSystem::FindGroup(std::string_view name) const
{
	const auto found = groups.find(name);
	return found != groups.end() ? &found->second : nullptr;
}

SoundHandle AudioSystem::Play2D(std::string_view group, float volume)
{
	return Play(group, std::nullopt, nullptr, volume);
}

SoundHandle AudioSystem::Play3D(std::string_view group, math::Vector3 position, float volume)
{
	return Play(group, position, nullptr, volume);
}

SoundHandle AudioSystem::PlayFollowing(std::string_view group, core::Transform& target, float volume)
{
	return Play(group, target.Position(), &target, volume);
}

SoundHandle AudioSystem::Play(std::string_view groupName, std::optional<math::Vector3> position,
                              core::Transform* follow, float volume)
{
	const SoundGroup* group = FindGroup(groupName);
	if (group == nullptr)
	{
		// The insertion succeeds only the first time a name is seen, which limits the error to one
		// per name. The group is looked up before this, so a name added later still plays.
		if (reportedGroups.emplace(groupName).second)
		{
			core::Log::Error("Audio: unknown sound group \"" + std::string(groupName) + "\"");
		}
		return {};
	}
	const int count = static_cast<int>(group->variations.size());
	// A single variation draws no random number and leaves the seeded sequence where it was. With
	// several, the draw comes before the sound and voice checks, so a play that fails there still
	// uses up a number.
	const int variation = count > 1 ? random.Range(0, count) : 0;
	const int sound = SoundOf(group->variations[static_cast<std::size_t>(variation)]);
	// Checked before FreeVoice, so that a broken sound does not steal a voice from one that is
	// playing.
	if (sound < 0)
	{
		return {};
	}
	const std::optional<std::size_t> index = FreeVoice();
	if (!index)
	{
		core::Log::Warning("Audio: every voice loops; \"" + group->name + "\" is not played");
		return {};
	}
	Voice& voice = voices[*index];
	// The generation survives the reset below and grows by one per use, so handles to the previous
	// sound in this slot no longer match. The first use gets 1, which leaves 0 to mean an empty
	// handle.
	const std::uint32_t generation = voice.generation + 1;
	voice = Voice{};
	voice.generation = generation;
	voice.serial = nextSerial++;
	voice.group = group->name;
	voice.variation = variation;
	voice.bus = group->bus;
	voice.volume = math::Mathf::Clamp01(volume) * group->volume;
	voice.loop = group->loop;
	voice.spatial = position.has_value();
	voice.position = position.value_or(math::Vector3::Zero());
	voice.follow = follow;
	voice.minDistance = group->minDistance;
	voice.maxDistance = group->maxDistance;
	// The voice is not active yet, so a refusal leaves the slot free for the next play.
	if (!backend->Play(static_cast<int>(*index), sound, voice.loop))
	{
		core::Log::Error("Audio: the mixer refused to play \"" + group->name + "\"");
		return {};
	}
	voice.active = true;
	// Sets the gains at once; otherwise the channel would keep those of its previous sound until
	// the next Update.
	Apply(*index);
	Record("play", voice, *index, voice.volume);
	return {static_cast<std::uint32_t>(*index), generation};
}

// One pass returns the first idle slot, or else remembers the one-shot with the lowest serial.
// With serials 7 (looping), 9 and 8 all active, the voice with 8 is stolen.
std::optional<std::size_t> AudioSystem::FreeVoice()
{
	std::optional<std::size_t> oldest;
	for (std::size_t i = 0; i < voices.size(); ++i)
	{
		if (!voices[i].active)
		{
			return i;
		}
		if (!voices[i].loop && (!oldest || voices[i].serial < voices[*oldest].serial))
		{
			oldest = i;
		}
	}
	if (oldest)
	{
		// The channel is stopped and its cue recorded before Play overwrites the voice, so the cue
		// still names the sound that was cut off.
		backend->Stop(static_cast<int>(*oldest));
		End(*oldest, "steal");
	}
	return oldest;
}

int AudioSystem::SoundOf(const std::string& path)
{
	const auto known = sounds.find(path);
	if (known != sounds.end())
	{
		return known->second;
	}
	int id = -1;
	if (const std::shared_ptr<const core::SoundAsset> asset = core::Resources::Load<core::SoundAsset>(path))
	{
		id = backend->LoadSound(asset->Bytes(), path);
	}
	if (id < 0)
	{
		core::Log::Error("Audio: sound \"" + path + "\" is missing or cannot be decoded");
	}
	// Failures are cached as -1 as well, so a broken file is tried and reported once rather than
	// on each play.
	sounds.emplace(path, id);
	return id;
}

void AudioSystem::SetMasterVolume(float value)
{
	// Running voices take on the new value the next time their gains are applied, normally in the
	// next Update. Bus volumes and mute work the same way.
	masterVolume = math::Mathf::Clamp01(value);
}

float AudioSystem::BusVolume(std::string_view bus) const
{
	const auto found = buses.find(bus);
	return found != buses.end() ? found->second : 1.0f;
}

void AudioSystem::SetBusVolume(std::string_view bus, float value)
{
	buses.insert_or_assign(std::string(bus), math::Mathf::Clamp01(value));
}

void AudioSystem::FadeOutBus(std::string_view bus, float seconds)
{
	for (std::size_t i = 0; i < voices.size(); ++i)
	{
		if (voices[i].active && voices[i].bus == bus)
		{
			// With seconds at 0 or less this stops the voice right away. That only marks the slot
			// inactive, so the loop can carry on.
			FadeTo({static_cast<std::uint32_t>(i), voices[i].generation}, 0.0f, seconds, true);
		}
	}
}

void AudioSystem::SetListenerPose(math::Vector3 position, math::Quaternion rotation)
{
	listenerPosition = position;
	listenerRotation = rotation;
}

math::Vector3 AudioSystem::ListenerPosition() const
{
	const AudioListener* listener = AudioListener::Current();
	return listener != nullptr ? listener->GetTransform().Position() : listenerPosition;
}

void AudioSystem::Update(double seconds)
{
	seconds = std::max(seconds, 0.0);
	clock += seconds;
	// Time moves on before the voices are checked, so a sound that a silent backend ages to its
	// end is retired in this same update.
	backend->Advance(seconds);
	for (std::size_t i = 0; i < voices.size(); ++i)
	{
		Voice& voice = voices[i];
		if (!voice.active)
		{
			continue;
		}
		if (!backend->IsPlaying(static_cast<int>(i)))
		{
			End(i, "end");
			continue;
		}
		// When the target has died the position is left alone, and the sound stays at its last
		// place.
		if (const core::Transform* target = voice.follow.Get())
		{
			voice.position = target->Position();
		}
		if (voice.fadeRate > 0.0f)
		{
			const float step = voice.fadeRate * static_cast<float>(seconds);
			voice.fade = math::Mathf::MoveTowards(voice.fade, voice.fadeTarget, step);
			// The exact comparison relies on MoveTowards returning the target itself once the step
			// covers the rest of the way.
			if (voice.fade == voice.fadeTarget)
			{
				voice.fadeRate = 0.0f;
				if (voice.stopAtFadeEnd)
				{
					backend->Stop(static_cast<int>(i));
					End(i, "stop");
					// Skips Apply, as the channel no longer belongs to a playing voice.
					continue;
				}
			}
		}
		Apply(i);
	}
}

int AudioSystem::ActiveVoiceCount() const
{
	return static_cast<int>(
		std::count_if(voices.begin(), voices.end(), [](const Voice& voice) { return voice.active; }));
}

std::pair<float, float> AudioSystem::Gains(SoundHandle handle) const
{
	const Voice* voice = Find(handle);
	return voice != nullptr ? ComputeGains(*voice) : std::pair<float, float>{0.0f, 0.0f};
}

std::pair<float, float> AudioSystem::ComputeGains(const Voice& voice) const
{
	// Mute replaces the master volume only in this product, so the stored value returns on
	// unmuting and the voices play on meanwhile.
	const float base = (muted ? 0.0f : masterVolume) * BusVolume(voice.bus) * voice.volume * voice.fade;
	if (!voice.spatial)
	{
		return {base, base};
	}
	const AudioListener* listener = AudioListener::Current();
	const math::Vector3 origin = listener != nullptr ? listener->GetTransform().Position() : listenerPosition;
	const math::Vector3 right =
		listener != nullptr ? listener->GetTransform().Right() : listenerRotation * math::Vector3::Right();
	const math::Vector3 offset = voice.position - origin;
	const float distance = offset.Magnitude();
	float attenuation = 1.0f;
	// Testing the far limit first means the division below runs only when the distance lies
	// strictly between the two limits, so its divisor is above zero even for groups whose limits
	// are equal.
	if (distance >= voice.maxDistance)
	{
		attenuation = 0.0f;
	}
	else if (distance > voice.minDistance)
	{
		// Falls in a straight line: with limits 5 and 25, a distance of 10 gives 1 - 5 / 20 =
		// 0.75.
		attenuation = 1.0f - (distance - voice.minDistance) / (voice.maxDistance - voice.minDistance);
	}
	const float gain = base * attenuation;
	// Balance by how far the sound lies to the listener's right (1) or left (-1).
	const float pan =
		distance > 1e-4f ? math::Mathf::Clamp(math::Vector3::Dot(offset / distance, right), -1.0f, 1.0f) : 0.0f;
	// The nearer side keeps the full gain and only the other drops: a pan of 0.5 gives half the
	// gain on the left and all of it on the right. A sound at the listener itself has no direction
	// and stays centred.
	return {gain * math::Mathf::Min(1.0f, 1.0f - pan), gain * math::Mathf::Min(1.0f, 1.0f + pan)};
}

void AudioSystem::Apply(std::size_t index)
{
	const auto [left, right] = ComputeGains(voices[index]);
	backend->SetGains(static_cast<int>(index), left, right);
}

AudioSystem::Voice* AudioSystem::Find(SoundHandle handle)
{
	return const_cast<Voice*>(static_cast<const AudioSystem*>(this)->Find(handle));
}

const AudioSystem::Voice* AudioSystem::Find(SoundHandle handle) const
{
	// Generation 0 marks an empty handle. The range test comes before indexing, since a handle may
	// come from a system with more voices.
	if (handle.generation == 0 || handle.voice >= voices.size())
	{
		return nullptr;
	}
	const Voice& voice = voices[handle.voice];
	return voice.active && voice.generation == handle.generation ? &voice : nullptr;
}

bool AudioSystem::IsPlaying(SoundHandle handle) const
{
	return Find(handle) != nullptr;
}

void AudioSystem::Stop(SoundHandle handle)
{
	if (Find(handle) != nullptr)
	{
		backend->Stop(static_cast<int>(handle.voice));
		End(handle.voice, "stop");
	}
}

void AudioSystem::FadeTo(SoundHandle handle, float volume, float seconds, bool stopAtEnd)
{
	Voice* voice = Find(handle);
	if (voice == nullptr)
	{
		return;
	}
	const float target = math::Mathf::Clamp01(volume);
	// Recorded before anything changes, so an immediate fade-out leaves "fadeOut" followed by
	// "stop".
	Record(stopAtEnd ? "fadeOut" : "fadeTo", *voice, handle.voice, target);
	voice->fadeTarget = target;
	voice->stopAtFadeEnd = stopAtEnd;
	// The fade multiplies the voice's own volume: fading a voice of volume 0.8 to 0.5 leaves it at
	// 0.4.
	const float distance = math::Mathf::Abs(target - voice->fade);
	// A voice already at the target needs this path too: its rate would be 0, which Update reads
	// as no fade running, and a requested stop would never come.
	if (seconds <= 0.0f || distance == 0.0f)
	{
		voice->fade = target;
		voice->fadeRate = 0.0f;
		if (stopAtEnd)
		{
			Stop(handle);
			return;
		}
		Apply(handle.voice);
		return;
	}
	// Going from 1 to 0.25 over 3 seconds gives a rate of 0.25 per second. A new fade starts from
	// the current level and replaces the one that was running.
	voice->fadeRate = distance / seconds;
}

void AudioSystem::SetLooping(SoundHandle handle, bool loop)
{
	if (Voice* voice = Find(handle))
	{
		// The flag also decides stealing: once looping is off, FreeVoice may take this voice.
		voice->loop = loop;
		backend->SetLooping(static_cast<int>(handle.voice), loop);
		Record("loop", *voice, handle.voice, loop ? 1.0f : 0.0f);
	}
}

// Does not touch the backend: callers stop the channel first, unless the sound has finished by
// itself. Clearing the active flag already makes the handle dead, before the slot is reused.
void AudioSystem::End(std::size_t index, std::string_view kind)
{
	Record(kind, voices[index], index, 0.0f);
	voices[index].active = false;
}

void AudioSystem::Record(std::string_view kind, const Voice& voice, std::size_t index, float volume)
{
	if (!recording)
	{
		return;
	}
	AudioCue cue;
	cue.time = clock;
	cue.kind = kind;
	cue.group = voice.group;
	cue.variation = voice.variation;
	cue.volume = volume;
	if (voice.spatial)
	{
		cue.position = voice.position;
	}
	cue.bus = voice.bus;
	cue.handle = {static_cast<std::uint32_t>(index), voice.generation};
	cues.push_back(std::move(cue));
}

// The handle is looked up in whichever system is current at the time of the call, so it is
// meaningful only while the system that issued it is current.
bool SoundHandle::IsPlaying() const
{
	const AudioSystem* system = AudioSystem::Current();
	return system != nullptr && system->IsPlaying(*this);
}

void SoundHandle::Stop() const
{
	if (AudioSystem* system = AudioSystem::Current())
	{
		system->Stop(*this);
	}
}

void SoundHandle::FadeOut(float seconds) const
{
	if (AudioSystem* system = AudioSystem::Current())
	{
		system->FadeTo(*this, 0.0f, seconds, true);
	}
}

// Does not stop at the end, so a voice faded to 0 keeps its slot and runs on silently, ready to be
// faded up again.
void SoundHandle::FadeTo(float volume, float seconds) const
{
	if (AudioSystem* system = AudioSystem::Current())
	{
		system->FadeTo(*this, volume, seconds, false);
	}
}

void SoundHandle::SetLooping(bool loop) const
{
	if (AudioSystem* system = AudioSystem::Current())
	{
		system->SetLooping(*this, loop);
	}
}

} // namespace platform::audio
