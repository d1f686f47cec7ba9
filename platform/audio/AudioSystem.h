#pragma once

#include "platform/audio/SoundGroup.h"
#include "platform/audio/SoundHandle.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{
class Engine;
class Transform;
} // namespace platform::core

namespace platform::audio
{

class IAudioBackend;

/// One thing the audio system did, for tests and the headless recording.
struct AudioCue
{
	/// Seconds on the audio system's clock (the sum of Update deltas).
	double time = 0.0;
	/// "play", "stop", "fadeOut", "fadeTo", "loop", "end", "steal".
	std::string kind;
	std::string group;
	int variation = 0;
	/// Play: the asked volume times the group's volume; fades: the target.
	float volume = 0.0f;
	/// 3D plays.
	std::optional<math::Vector3> position;
	std::string bus;
	SoundHandle handle;
};

/// The game's audio layer over a backend (SDL2_mixer, or the recording one headless): named sound groups with
/// variations chosen by its own seeded generator, 2D and 3D one-shots, sounds following a transform, handles with
/// fades, buses with volumes and fades, master volume and mute, a listener. Voices: at most the backend's channel
/// count (32 normally); when full the oldest one-shot is stolen, looping voices never are. While it lives it is
/// current and, when an engine is current, it updates in the late-update phase with the unscaled frame delta.
/// Main thread only.
class AudioSystem
{
public:
	static constexpr int MaxVoices = 32;

	/// [Limit: backend not null; asserts otherwise]
	AudioSystem(std::unique_ptr<IAudioBackend> backend, int seed);
	/// Stops every voice and unhooks; the newest system still alive becomes current.
	~AudioSystem();
	AudioSystem(const AudioSystem&) = delete;
	AudioSystem& operator=(const AudioSystem&) = delete;

	static AudioSystem* Current();
	/// Asserts when none is current.
	static AudioSystem& Require();

	IAudioBackend& Backend() const { return *backend; }

	/// Adds or replaces a group. [Limit: a name and at least one variation; asserts otherwise]
	void AddGroup(SoundGroup group);
	/// Reads groups from the text resource at path (".json"); false with a logged error naming the problem, adding
	/// none of them.
	bool LoadGroups(std::string_view resourcePath);
	const SoundGroup* FindGroup(std::string_view name) const;

	/// Plays a group at volume (0..1) without position. An unknown group logs once and gives an empty handle, as do
	/// a missing or broken sound file and a full set of looping voices.
	SoundHandle Play2D(std::string_view group, float volume);
	/// Plays at a world position, attenuated and panned from the listener.
	SoundHandle Play3D(std::string_view group, math::Vector3 position, float volume);
	/// Plays at target's position, following it while it lives (then staying where it was last).
	SoundHandle PlayFollowing(std::string_view group, core::Transform& target, float volume);

	/// 0..1 (clamped); 1 unless set.
	float MasterVolume() const { return masterVolume; }
	void SetMasterVolume(float value);
	bool IsMuted() const { return muted; }
	void SetMuted(bool value) { muted = value; }
	/// 0..1 (clamped); 1 for buses never set.
	float BusVolume(std::string_view bus) const;
	void SetBusVolume(std::string_view bus, float value);
	/// Fades every voice of the bus out over seconds, then stops them.
	void FadeOutBus(std::string_view bus, float seconds);

	/// The listener pose used while no AudioListener is enabled.
	void SetListenerPose(math::Vector3 position, math::Quaternion rotation);
	math::Vector3 ListenerPosition() const;

	/// Advances fades, follows transforms, ends finished voices and applies every voice's gains. seconds >= 0.
	void Update(double seconds);
	int ActiveVoiceCount() const;
	/// The gains a voice plays with now (left, right); zero for a dead handle.
	std::pair<float, float> Gains(SoundHandle handle) const;

	/// Cues are recorded while on (default on).
	void SetRecording(bool value) { recording = value; }
	const std::vector<AudioCue>& Cues() const { return cues; }
	void ClearCues() { cues.clear(); }

	// Handle operations (SoundHandle forwards here).
	bool IsPlaying(SoundHandle handle) const;
	void Stop(SoundHandle handle);
	void FadeTo(SoundHandle handle, float volume, float seconds, bool stopAtEnd);
	void SetLooping(SoundHandle handle, bool loop);

private:
	struct Voice
	{
		bool active = false;
		std::uint32_t generation = 0;
		std::uint64_t serial = 0; // play order, for stealing the oldest
		std::string group;
		int variation = 0;
		std::string bus;
		float volume = 1.0f;
		float fade = 1.0f;
		float fadeTarget = 1.0f;
		float fadeRate = 0.0f; // per second; 0: no fade running
		bool stopAtFadeEnd = false;
		bool loop = false;
		bool spatial = false;
		math::Vector3 position;
		core::Handle<core::Transform> follow;
		float minDistance = 1.0f;
		float maxDistance = 50.0f;
	};

	SoundHandle Play(std::string_view groupName, std::optional<math::Vector3> position, core::Transform* follow,
	                 float volume);
	/// A free voice index, stealing the oldest one-shot when full; none when every voice loops.
	std::optional<std::size_t> FreeVoice();
	Voice* Find(SoundHandle handle);
	const Voice* Find(SoundHandle handle) const;
	int SoundOf(const std::string& path);
	std::pair<float, float> ComputeGains(const Voice& voice) const;
	void Apply(std::size_t index);
	void End(std::size_t index, std::string_view kind);
	void Record(std::string_view kind, const Voice& voice, std::size_t index, float volume);

	std::unique_ptr<IAudioBackend> backend;
	core::Random random;
	std::map<std::string, SoundGroup, std::less<>> groups;
	std::map<std::string, int, std::less<>> sounds; // resource path -> backend sound id (-1: broken)
	std::map<std::string, float, std::less<>> buses;
	std::set<std::string, std::less<>> reportedGroups;
	std::vector<Voice> voices;
	std::vector<AudioCue> cues;
	math::Vector3 listenerPosition;
	math::Quaternion listenerRotation = math::Quaternion::Identity();
	double clock = 0.0;
	std::uint64_t nextSerial = 1;
	float masterVolume = 1.0f;
	bool muted = false;
	bool recording = true;
	core::Engine* hookedEngine = nullptr;
	core::PhaseHookId hook = 0;
};

} // namespace platform::audio
