#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ITriggerListener.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::render
{
class Material;
class MeshRenderer;
} // namespace platform::render

namespace Zarnok
{

/// The bush's own look as units pass: every unit entering or leaving rustles it (its leaves sway about their
/// rest scale and settle within rustleDuration) and plays its enter or exit sound at the bush when one is named;
/// while the local observed unit is inside, the leaves are half transparent so the player sees the hero. Units
/// are heard by their colliders on the Units layer. Main thread only.
class BushAnimation final : public platform::core::Component, public platform::physics::ITriggerListener
{
public:
	static constexpr float ObservedInsideAlpha = 0.5f;

	/// The bush's meshes.
	std::vector<platform::core::Handle<platform::render::MeshRenderer>> renderers;
	/// Sounds of the audio middleware; none when empty.
	std::string enterSoundId;
	std::string exitSoundId;
	/// Seconds a rustle lasts, sways per second, and the largest sway as a fraction of the rest scale.
	float rustleDuration = 0.45f;
	float rustleFrequency = 6.0f;
	float rustleAmplitude = 0.08f;

	void OnTriggerEnter(platform::physics::Collider& other) override;
	void OnTriggerExit(platform::physics::Collider& other) override;

	bool Rustling() const { return rustleTime < rustleDuration; }
	/// The leaves' alpha: ObservedInsideAlpha while the local observed unit is inside, else 1.
	float Alpha() const { return alpha; }

protected:
	void Start() override;
	void Update() override;

private:
	struct Leaves
	{
		platform::core::Handle<platform::render::MeshRenderer> renderer;
		platform::math::Vector3 restScale;
		std::shared_ptr<platform::render::Material> opaque;
	};

	void OnUnitPassed(platform::physics::Collider& other, bool entered);
	void SetAlpha(float value);
	void SetSway(float sway);

	std::vector<Leaves> leaves;
	float alpha = 1.0f;
	/// Seconds since the last rustle started; at rustleDuration or more the leaves rest.
	float rustleTime = 1e9f;
};

} // namespace Zarnok
