// The damage indication on the hero's peer: the edge segment facing a hit's source flashes, and low health blinks
// the screen's tint with the looping low-health sound at its span's volume.
#include "ui/match/overlays/DamageIndicationWidget.h"

#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityRecords.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "tests/ui/match/overlays/HudRaid.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace OverlaysTest
{
namespace
{

using platform::math::Vector2;
using platform::math::Vector3;
using Zarnok::UI::DamageIndicationWidget;

class DamageIndicationWidgetTest : public HudRaid
{
protected:
	void SetUp() override
	{
		HudRaid::SetUp();
		tweens.emplace();
		ASSERT_TRUE(audio.LoadGroups("Sounds/UiSounds"));
		ASSERT_TRUE(SpawnHero());
		Frames(1);
		widget = &AddActive<DamageIndicationWidget>(
			"Damage",
			[this](DamageIndicationWidget& made)
			{
				made.commonImage = &Part<platform::ui::Image>("Common");
				made.commonConfigs = {{{0.15f, 0.35f}, 0.25f, 0.45f, 1.0f, 0.6f},
			                          {{0.0f, 0.15f}, 0.3f, 0.6f, 2.0f, 1.0f}};
				for (const Vector2 axis : {Vector2{0, 1}, Vector2{1, 0}})
				{
					made.segmentsConfigs.push_back({axis, 30.0f, &Part<platform::ui::Image>("Segment")});
				}
			});
		source = &MakeObject("Source").AddComponent<Zarnok::Unit>();
	}

	/// The hero at health percent of his maximum, told by a validated heal.
	void SetHealth(float percent)
	{
		Zarnok::VitalityComponent& vitality = *Hero().Vitality();
		vitality.SetCurrentHealth(static_cast<int32_t>(vitality.MaxHealth() * percent / 100.0f));
		vitality.OnHealed_Validated.Raise(Zarnok::HealInfoValidated{&vitality, vitality.CurrentHealth()});
	}

	/// A predicted hit on the hero from source standing at offset from him, or from nothing.
	void HitFrom(std::optional<Vector3> offset)
	{
		Zarnok::DamageInfoLocal hit;
		hit.Target = Hero().Vitality();
		if (offset)
		{
			source->GetTransform().SetPosition(Hero().GetTransform().Position() + *offset);
			hit.Source = source;
		}
		Hero().Vitality()->OnDamaged_Local.Raise(hit);
	}

	float SegmentAlpha(std::size_t index) const { return widget->segmentsConfigs[index].image->GetColor().a; }
	/// How often the low-health sound's cue of kind was recorded, and the volume of the last one.
	std::pair<int, float> Cue(std::string_view kind) const
	{
		std::pair<int, float> found{0, 0.0f};
		for (const platform::audio::AudioCue& cue : audio.Cues())
		{
			if (cue.kind == kind && cue.group == "ui_low_hp")
			{
				found = {found.first + 1, cue.volume};
			}
		}
		return found;
	}

	std::optional<platform::tween::TweenSystem> tweens;
	platform::audio::RecordingAudioBackend* backend = new platform::audio::RecordingAudioBackend();
	platform::audio::AudioSystem audio{std::unique_ptr<platform::audio::IAudioBackend>(backend), 1};
	DamageIndicationWidget* widget = nullptr;
	Zarnok::Unit* source = nullptr;
};

TEST_F(DamageIndicationWidgetTest, LowHealthBlinksPerSpanWithItsSoundAndAHealFadesBoth)
{
	SetHealth(40.0f);
	EXPECT_EQ(widget->CurrentCommonConfig(), nullptr);
	EXPECT_FALSE(widget->LowHpSound().IsPlaying());

	SetHealth(30.0f);
	ASSERT_EQ(widget->CurrentCommonConfig(), &widget->commonConfigs[0]);
	EXPECT_TRUE(widget->LowHpSound().IsPlaying());
	const auto [plays, playVolume] = Cue("play");
	EXPECT_EQ(plays, 1);
	EXPECT_EQ(Cue("loop").first, 1) << "looping";
	const float groupVolume = playVolume / 0.6f;
	// A 1 Hz blink: at its top half a second in, back at its start after a second.
	Frames(25);
	EXPECT_NEAR(widget->commonImage->GetColor().a, 0.45f, 0.03f);
	Frames(25);
	EXPECT_NEAR(widget->commonImage->GetColor().a, 0.25f, 0.03f);

	// Into the lower span: a 2 Hz blink, the same sound faded to the span's volume rather than played again.
	SetHealth(10.0f);
	ASSERT_EQ(widget->CurrentCommonConfig(), &widget->commonConfigs[1]);
	EXPECT_EQ(Cue("play").first, 1) << "the playing sound is kept";
	EXPECT_EQ(Cue("fadeTo").first, 1);
	EXPECT_NEAR(Cue("fadeTo").second, 1.0f, 1e-4f) << "to the span's volume";
	EXPECT_GT(groupVolume, 0.0f);
	Frames(13);
	EXPECT_NEAR(widget->commonImage->GetColor().a, 0.6f, 0.05f) << "at its top after a quarter second";

	// Healed out of every span: the tint fades out and the sound stops.
	SetHealth(50.0f);
	EXPECT_EQ(widget->CurrentCommonConfig(), nullptr);
	Frames(20);
	EXPECT_EQ(widget->commonImage->GetColor().a, 0.0f);
	EXPECT_EQ(Cue("fadeOut").first, 1);
	audio.Update(0.4f);
	EXPECT_FALSE(widget->LowHpSound().IsPlaying()) << "faded out and stopped";
}

TEST_F(DamageIndicationWidgetTest, AHitLightsTheSegmentFacingItsSourceOnly)
{
	const struct
	{
		const char* name;
		std::optional<Vector3> from;
		bool ahead;
		bool right;
	} cases[] = {
		{"straight ahead along +z", Vector3{0, 0, 5}, true, false},
		{"20 degrees off ahead", Vector3{1.8f, 0, 5}, true, false},
		{"to the right", Vector3{5, 0, 0}, false, true},
		{"behind: no segment", Vector3{0, 0, -5}, false, false},
		{"no source", std::nullopt, false, false},
	};
	for (const auto& c : cases)
	{
		HitFrom(c.from);
		Frames(8);
		EXPECT_EQ(SegmentAlpha(0) > 0.5f, c.ahead) << c.name;
		EXPECT_EQ(SegmentAlpha(1) > 0.5f, c.right) << c.name;
		Frames(60);
		EXPECT_EQ(SegmentAlpha(0), 0.0f) << c.name << ": flashed out";
	}
	EXPECT_EQ(widget->CurrentCommonConfig(), nullptr) << "a hit without a source leaves the blink";
}

TEST_F(DamageIndicationWidgetTest, ASecondHitFromTheSameSideRestartsTheFlash)
{
	HitFrom(Vector3{0, 0, 5});
	Frames(30); // fading out
	const float fading = SegmentAlpha(0);
	ASSERT_LT(fading, 0.9f);
	HitFrom(Vector3{0, 0, 5});
	Frames(8);
	EXPECT_GT(SegmentAlpha(0), fading) << "lit again";
	EXPECT_GT(SegmentAlpha(0), 0.9f);
}

} // namespace
} // namespace OverlaysTest
