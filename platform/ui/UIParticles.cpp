/*
 * Simulates particles as pooled child images. Play resets the emission and fires the burst; Update
 * turns elapsed time into further Emit calls, ages and moves the live particles, then checks the
 * parent masks. Emit reuses a dead entry before creating a child, so the pool grows only when all
 * entries are alive. Lifetime, gravity and colour are read from the settings on each update, so a
 * change also affects particles in flight.
 */
#include "platform/ui/UIParticles.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace platform::ui
{

void UIParticles::Play()
{
	// Reseeding makes each Play with the same seed repeat its directions. Particles left from an
	// earlier run keep flying.
	random.InitState(settings.seed);
	time = 0.0f;
	emissionDebt = 0.0f;
	playing = true;
	for (int index = 0; index < settings.burst; ++index)
	{
		Emit();
	}
}

void UIParticles::Stop()
{
	playing = false;
}

int UIParticles::LiveCount() const
{
	return static_cast<int>(
		std::count_if(particles.begin(), particles.end(), [](const Particle& particle) { return particle.alive; }));
}

void UIParticles::Update()
{
	const float delta = core::Time::DeltaTime();
	if (playing)
	{
		time += delta;
		const bool emitting = settings.looping || time <= settings.duration;
		if (emitting)
		{
			// Carries the fraction over between frames: a rate of 10 over 0.25 seconds adds 2.5,
			// so two particles come out and 0.5 stays.
			emissionDebt += settings.rate * delta;
			for (; emissionDebt >= 1.0f; emissionDebt -= 1.0f)
			{
				Emit();
			}
		}
		else
		{
			playing = false;
		}
	}
	// The lower bound keeps the fade below from dividing by zero.
	const float lifetime = std::max(settings.lifetime, 1e-3f);
	for (Particle& particle : particles)
	{
		if (!particle.alive)
		{
			continue;
		}
		particle.age += delta;
		if (particle.age >= lifetime)
		{
			particle.alive = false;
			particle.image->Object().SetActive(false);
			continue;
		}
		particle.velocity += settings.gravity * delta;
		RectTransform& rect = particle.image->Rect();
		rect.SetAnchoredPosition(rect.AnchoredPosition() + particle.velocity * delta);
		math::Color color = settings.color;
		// Starts from the settings' alpha each time, so the fade does not compound: a quarter of
		// the way through, 0.75 of it is left.
		color.a *= 1.0f - particle.age / lifetime;
		particle.image->SetColor(color);
	}
	UpdateCulling();
}

void UIParticles::OnDisable()
{
	playing = false;
	for (Particle& particle : particles)
	{
		if (particle.alive)
		{
			particle.alive = false;
			particle.image->Object().SetActive(false);
		}
	}
}

void UIParticles::Emit()
{
	auto free = std::find_if(particles.begin(), particles.end(), [](const Particle& particle) { return !particle.alive; });
	if (free == particles.end())
	{
		RectTransform& rect = CreateRect("Particle", &GetTransform());
		Image& image = rect.Object().AddComponent<Image>();
		image.SetRaycastTarget(false);
		particles.push_back({&image, {}, 0.0f, false});
		// Adding an entry may move the vector's storage, so the iterator is taken anew.
		free = particles.end() - 1;
	}
	// A random value of 0.25 is a quarter turn, which at speed 200 gives a velocity of about (0,
	// 200).
	const float angle = random.Value() * 2.0f * math::Mathf::PI;
	Particle& particle = *free;
	particle.alive = true;
	particle.age = 0.0f;
	particle.velocity = math::Vector2{std::cos(angle), std::sin(angle)} * settings.startSpeed;
	RectTransform& rect = particle.image->Rect();
	// A reused image still has its last position, size and faded colour, so all are set again
	// before it is shown.
	rect.SetAnchoredPosition({0.0f, 0.0f});
	rect.SetSizeDelta({settings.startSize, settings.startSize});
	particle.image->SetSprite(settings.sprite);
	particle.image->SetColor(settings.color);
	particle.image->Object().SetActive(true);
}

void UIParticles::UpdateCulling()
{
	const RectTransform* own = RectOf(Object());
	if (own == nullptr)
	{
		return;
	}
	const math::Rect screen = RectTransformUtility::PixelRect(*own);
	const math::Vector2 centre{screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
	bool outside = false;
	// The search starts at the parent, so a mask on the emitter's own object is not considered.
	// One enabled mask that excludes the centre is enough.
	for (const core::SceneObject* ancestor = Object().Parent(); ancestor != nullptr && !outside;
	     ancestor = ancestor->Parent())
	{
		for (const RectMask2D* mask : ancestor->GetComponents<RectMask2D>())
		{
			outside = outside || (mask->IsActiveAndEnabled() && !mask->Contains(centre));
		}
	}
	if (outside != culled)
	{
		culled = outside;
		onCullStateChanged.Invoke(culled);
	}
}

} // namespace platform::ui
