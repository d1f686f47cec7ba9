/*
 * Makes a bush rustle and turn see-through as units cross its trigger. Start records each
 * renderer's rest scale and material; the enter and exit notices restart the rustle clock, play a
 * sound and switch the alpha, and Update turns the clock into a decaying sway. Scale and material
 * are both derived from the recorded values, so changes don't build up.
 */
#include "match/world/BushAnimation.h"

#include "libs/utils/LayerInfo.h"
#include "match/world/Unit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

#include <cmath>
#include <numbers>

namespace Zarnok
{

namespace
{

constexpr const char* SeeThroughShader = "Zarnok/Transparent";

} // namespace

void BushAnimation::Start()
{
	for (const platform::core::Handle<platform::render::MeshRenderer>& handle : renderers)
	{
		if (platform::render::MeshRenderer* renderer = handle.Get())
		{
			leaves.push_back({renderer, renderer->GetTransform().LocalScale(), renderer->SharedMaterial()});
		}
	}
}

void BushAnimation::OnTriggerEnter(platform::physics::Collider& other)
{
	OnUnitPassed(other, true);
}

void BushAnimation::OnTriggerExit(platform::physics::Collider& other)
{
	OnUnitPassed(other, false);
}

void BushAnimation::OnUnitPassed(platform::physics::Collider& other, bool entered)
{
	if (other.Object().Layer() != LayerInfo::Units().index)
	{
		return;
	}
	const Unit* unit = other.Object().GetComponentInParent<Unit>();
	if (unit != nullptr && unit->IsLocalObserved())
	{
		SetAlpha(entered ? ObservedInsideAlpha : 1.0f);
	}
	// Reached for any collider on the Units layer, even if no Unit is found above it; a rustle
	// under way starts over.
	rustleTime = 0.0f;
	const std::string& sound = entered ? enterSoundId : exitSoundId;
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (!sound.empty() && audio != nullptr)
	{
		audio->Play3D(sound, GetTransform().Position(), 1.0f);
	}
}

void BushAnimation::SetAlpha(float value)
{
	alpha = value;
	const platform::render::Shader* seeThrough = platform::render::Shader::Find(SeeThroughShader);
	for (Leaves& leaf : leaves)
	{
		platform::render::MeshRenderer* renderer = leaf.renderer.Get();
		if (renderer == nullptr || leaf.opaque == nullptr)
		{
			continue;
		}
		if (value >= 1.0f || seeThrough == nullptr)
		{
			renderer->SetSharedMaterial(leaf.opaque);
			continue;
		}
		// Fades a copy, since the recorded material is shared and is needed again to restore the
		// opaque look.
		auto faded = std::make_shared<platform::render::Material>(*leaf.opaque, seeThrough);
		platform::math::Color color = leaf.opaque->GetColor();
		color.a = value;
		faded->SetColor("_Color", color);
		renderer->SetSharedMaterial(std::move(faded));
	}
}

void BushAnimation::Update()
{
	if (!Rustling())
	{
		return;
	}
	rustleTime += platform::core::Time::DeltaTime();
	// The clock may run out within this frame; the zero sway then puts the leaves back to their
	// rest scale instead of leaving them at the last swing.
	if (!Rustling())
	{
		SetSway(0.0f);
		return;
	}
	// With amplitude 0.1, duration 1 and frequency 2, at 0.125 seconds settle is 0.875 and the
	// sine is 1, so sway is 0.0875: x and z grow to 1.0875 of rest and y shrinks to 0.95625.
	const float settle = 1.0f - rustleTime / rustleDuration;
	SetSway(rustleAmplitude * settle *
	        std::sin(2.0f * std::numbers::pi_v<float> * rustleFrequency * rustleTime));
}

void BushAnimation::SetSway(float sway)
{
	for (const Leaves& leaf : leaves)
	{
		if (platform::render::MeshRenderer* renderer = leaf.renderer.Get())
		{
			const platform::math::Vector3 rest = leaf.restScale;
			renderer->GetTransform().SetLocalScale({rest.x * (1.0f + sway), rest.y * (1.0f - sway * 0.5f),
			                                        rest.z * (1.0f + sway)});
		}
	}
}

} // namespace Zarnok
