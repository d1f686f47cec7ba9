// The floating texts' manager on the hero's peer: damage and heal numbers where the fog reveals them, loot gains one
// a second with their sounds, and every entry back in the pool after its lifespan; the shipped designs.
#include "ui/match/markers/FloatingTextsManager.h"

#include "match/ai/fog/FogOfWarWorld.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "match/world/VitalityRecords.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/SceneObject.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerExtensions.h"
#include "shell/core/ContainerHolder.h"
#include "tests/ui/match/markers/HudMarkersRaid.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"
#include "ui/match/markers/FloatingTextsDesignsContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace MarkersTest
{
namespace
{

using namespace Zarnok::UI;

class FloatingTextsManagerTest : public HudMarkersRaid
{
protected:
	// The vitality manager and the designs are registered before the texts' manager is added, and
	// a frame is run before any event is raised. The vitality manager is that of peer 0, the same
	// one on which the tests raise their events.
	void SetUp() override
	{
		HudMarkersRaid::SetUp();
		ASSERT_TRUE(SpawnHero());
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		container.RegisterInstance<Zarnok::VitalityManager>(
			platform::core::Handle<Zarnok::VitalityManager>(room.PeerAt(0).Vitality));
		FloatingTextsDesignsContainer::RegisterTypes();
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<FloatingTextsDesignsContainer>(container);
		manager = &FloatingTextsManager::AddTo(MakeObject("HUDMarkers"));
		Frames(1);
		platform::core::SceneObject& otherObject = MakeObject("Other");
		// The second unit is a bare object beside the hero. It needs a vitality component because
		// hits name their target by it.
		otherObject.AddComponent<Zarnok::VitalityComponent>();
		other = &otherObject.AddComponent<Zarnok::Unit>();
		ASSERT_TRUE(audio.LoadGroups("Sounds/UiSounds"));
	}

	// The event is raised directly, as if the hit had already been dealt. This helper takes no
	// health itself, so the amount matters for the number shown and not for whether the unit
	// survives.
	void Damage(Zarnok::Unit& target, int32_t amount, bool critical)
	{
		Zarnok::DamageInfoLocal hit;
		hit.Target = target.Vitality();
		hit.HealthDmgAmount = amount;
		hit.IsCritical = critical;
		room.PeerAt(0).Vitality->OnEntityDamaged_Local.Raise(hit);
	}

	// The count covers the whole log since the test began and matches the group's name anywhere in
	// a play line, so a group whose name contains this one would be counted as well.
	long Played(std::string_view group) const
	{
		return std::count_if(backend->Log().begin(), backend->Log().end(),
		                     [group](const std::string& line)
		                     { return line.starts_with("play ") && line.find(group) != std::string::npos; });
	}

	// The audio system's unique_ptr owns the backend and deletes it; this pointer is kept for
	// reading the log. It must stay declared before audio, whose initialiser uses it.
	platform::audio::RecordingAudioBackend* backend = new platform::audio::RecordingAudioBackend();
	platform::audio::AudioSystem audio{std::unique_ptr<platform::audio::IAudioBackend>(backend), 1};
	FloatingTextsManager* manager = nullptr;
	Zarnok::Unit* other = nullptr;
};

// The design depends on who is hit: a hit on the hero is EnemyDamage, and one on the other unit is
// a HeroDamage design, the critical one with an exclamation mark after its number.
TEST_F(FloatingTextsManagerTest, DamageAndHealFloatTheirPointsOverTheirTargetInTheirKindsDesign)
{
	const struct
	{
		bool onHero;
		int32_t amount;
		bool critical;
		const char* text;
		FloatingTextDesignId design;
	} cases[] = {
		{false, 25, false, "25", FloatingTextDesignId::HeroDamageDefault},
		{false, 40, true, "40!", FloatingTextDesignId::HeroDamageCritical},
		{true, 12, false, "12", FloatingTextDesignId::EnemyDamage},
	};
	for (const auto& c : cases)
	{
		Zarnok::Unit& target = c.onHero ? Hero() : *other;
		// No frame is run before the entry is read, so the number has to be made while the event
		// is being raised. Entries pile up over the cases, and the newest is at the back.
		Damage(target, c.amount, c.critical);
		ASSERT_FALSE(manager->LiveEntries().empty()) << c.text;
		const FloatingTextHUDMarkerEntry& entry = *manager->LiveEntries().back();
		EXPECT_EQ(entry.text, c.text);
		EXPECT_EQ(entry.design.id, c.design) << c.text;
		EXPECT_EQ(entry.GetTransform().Parent(), &target.GetTransform()) << c.text;
		// The text is placed at random around its target, so its distance is checked against the
		// radius, with a little room for rounding.
		EXPECT_LE(entry.GetTransform().LocalPosition().Magnitude(), FloatingTextsManager::RandomRadius + 1e-4f);
		EXPECT_FLOAT_EQ(entry.lifetime, FloatingTextsManager::EntryLifespan);
	}
	Zarnok::HealInfoLocal heal;
	heal.Target = Hero().Vitality();
	heal.HealAmount = 10;
	room.PeerAt(0).Vitality->OnEntityHealed_Local.Raise(heal);
	EXPECT_EQ(manager->LiveEntries().back()->text, "10");
	EXPECT_EQ(manager->LiveEntries().back()->design.id, FloatingTextDesignId::Heal);
}

TEST_F(FloatingTextsManagerTest, AHitWhereTheFogRevealsNothingFloatsNoNumber)
{
	// The tests that expect numbers add no fog, and there they are shown. With a fog world that
	// has revealed nothing, the same kind of hit leaves no entry at all.
	MakeObject("Fog").AddComponent<FOW::FogOfWarWorld>();
	Damage(*other, 500, false);
	EXPECT_TRUE(manager->LiveEntries().empty());
}

// An entry is a child of its target, so destroying the unit takes the entry along, and the manager
// has to drop it from its live list without losing the hero's.
TEST_F(FloatingTextsManagerTest, ATextOverAUnitThatIsDestroyedGoesWithItAndTheRestLiveOn)
{
	Damage(*other, 30, false);
	Damage(Hero(), 10, false);
	ASSERT_EQ(manager->LiveEntries().size(), 2u);
	platform::core::EngineObject::Destroy(other->Object());
	Frames(2);
	ASSERT_EQ(manager->LiveEntries().size(), 1u) << "the dead unit's number went with it";
	EXPECT_EQ(manager->LiveEntries().front()->GetTransform().Parent(), &Hero().GetTransform());
	// 160 frames are 3.2 s, past the lifespan of 3 s, so the remaining number runs out as usual
	// after its neighbour was destroyed.
	Frames(160);
	EXPECT_TRUE(manager->LiveEntries().empty());
}

// At 0.02 s a frame the checks fall at 0.02, 0.92, 1.02, 2.02, 3.06 and 5.06 s. The texts appear
// about one second apart, and each lives 3 s from its own appearance, not from when it was queued.
TEST_F(FloatingTextsManagerTest, LootGainsShowOneASecondWithTheirSoundsAndEveryTextGoesBackAfterItsLifespan)
{
	for (const char* text : {"+30 ammo", "+1 aid kit", "+5"})
	{
		manager->AddToQueue(FloatingTextsManager::QueueType::LootGain, {}, text, FloatingTextDesignId::Ammo,
		                    Hero().GetTransform(), "ui_pickup_ammo");
	}
	Frames(1);
	ASSERT_EQ(manager->LiveEntries().size(), 1u) << "the first at once";
	EXPECT_EQ(manager->LiveEntries().front()->text, "+30 ammo");
	// All three are queued by now but one sound has played, so the sound belongs to the showing
	// and not to the queueing.
	EXPECT_EQ(Played("ui_pickup_ammo"), 1);
	Frames(45); // 0.92 s
	EXPECT_EQ(manager->LiveEntries().size(), 1u) << "not within the second";
	Frames(5);
	ASSERT_EQ(manager->LiveEntries().size(), 2u);
	EXPECT_EQ(manager->LiveEntries().back()->text, "+1 aid kit");
	Frames(50);
	ASSERT_EQ(manager->LiveEntries().size(), 3u);
	EXPECT_EQ(Played("ui_pickup_ammo"), 3) << "each with its sound";

	// 3 s after it showed, the first goes back to the pool; the last 3 s after its own start.
	FloatingTextHUDMarkerEntry* first = manager->LiveEntries().front();
	// At 3.06 s the first text has run out while the second, shown a second later, still has about
	// one to go. The entry is switched off and not destroyed, so the pointer saved above can still
	// be read.
	Frames(52);
	EXPECT_EQ(manager->LiveEntries().size(), 2u);
	EXPECT_FALSE(first->Object().ActiveSelf()) << "idle in the pool";
	Frames(100);
	EXPECT_TRUE(manager->LiveEntries().empty());
}

} // namespace
} // namespace MarkersTest
