#pragma once

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIEvent.h"

#include <memory>
#include <vector>

namespace platform::ui
{

class Image;

/// Image particles in canvas space: while playing it emits sprites from its rect's centre (a burst at the start,
/// then a rate per second for the duration, or for ever when looping), each flying in a random direction, pulled
/// by gravity and fading out over its lifetime. Stop ends the emission and lets the live particles finish. The
/// particles are pooled child images, so the UI pass draws them and rect masks clip them; a parent rect mask that
/// leaves the emitter outside raises the cull-state change. Game time; main thread only.
class UIParticles final : public core::Component
{
public:
	struct Settings
	{
		/// Drawn plain in the colour when null.
		std::shared_ptr<const Sprite> sprite;
		math::Color color = math::Color::White();
		/// Canvas units.
		float startSize = 20.0f;
		/// Canvas units per second.
		float startSpeed = 200.0f;
		/// Seconds. [Limit: > 0]
		float lifetime = 1.0f;
		/// Particles at Play.
		int burst = 0;
		/// Particles per second while emitting.
		float rate = 10.0f;
		/// Seconds of emission (ignored when looping).
		float duration = 1.0f;
		bool looping = false;
		/// Canvas units per second squared.
		math::Vector2 gravity;
		/// Seed of the directions.
		int seed = 1;
	};

	const Settings& GetSettings() const { return settings; }
	void SetSettings(const Settings& value) { settings = value; }

	/// Starts emitting from the beginning (the burst, then the rate).
	void Play();
	/// Ends the emission; live particles go on until they die.
	void Stop();
	/// Emitting now.
	bool IsPlaying() const { return playing; }
	/// Emitting, or particles still alive.
	bool IsAlive() const { return playing || LiveCount() > 0; }
	int LiveCount() const;
	/// Seconds since Play.
	float Time() const { return time; }
	/// True while a parent rect mask leaves the emitter's centre outside.
	bool Culled() const { return culled; }
	/// Raised with the new state when the emitter moves fully out of a parent rect mask or back in.
	UIEvent<bool>& OnCullStateChanged() { return onCullStateChanged; }

protected:
	void Update() override;
	void OnDisable() override;

private:
	struct Particle
	{
		Image* image = nullptr;
		math::Vector2 velocity;
		float age = 0.0f;
		bool alive = false;
	};

	void Emit();
	void UpdateCulling();

	Settings settings;
	core::Random random{1};
	std::vector<Particle> particles;
	UIEvent<bool> onCullStateChanged;
	float time = 0.0f;
	float emissionDebt = 0.0f;
	bool playing = false;
	bool culled = false;
};

} // namespace platform::ui
