/*
 * Builds a raid with one peer and the services its HUD looks up, and takes them down again. SetUp
 * adds the peer, gives it a weapons manager and then fills a fresh root container; the accessors
 * go through peer 0 and so need SetUp first. Code that creates or despawns objects activates that
 * peer beforehand, so that the work lands on its engine.
 */
#include "tests/ui/match/overlays/HudRaid.h"

#include "match/combat/weapons/UnitWeaponController.h"
#include "match/combat/weapons/WeaponsManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerExtensions.h"
#include "shell/core/ContainerHolder.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"
#include "ui/match/overlays/OverlaysComponentTypes.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/Messages.h"
#include "ui/meta/TextColorsDesignsContainer.h"

namespace OverlaysTest
{

// Types are registered in the constructor so that they are known before SetUp registers the text
// colours' asset.
HudRaid::HudRaid()
{
	Zarnok::UI::TextColorsDesignsContainer::RegisterTypes();
	Zarnok::UI::RegisterOverlaysComponentTypes();
}

HudRaid::~HudRaid()
{
	platform::core::Application::Current().SetDevelopmentBuild(false);
	// SetUp may have failed before a peer was added, hence the count check. The container is
	// dropped in this body, while the room, the gui and the messages still exist, as members are
	// destroyed only after it.
	if (room.PeerCount() > 0)
	{
		room.PeerAt(0).Activate();
	}
	DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
}

void HudRaid::SetUp()
{
	platform::core::Application::Current().SetDevelopmentBuild(false);
	ASSERT_TRUE(room.AddPeer());
	WeaponsTest::ShareHeroEquipment(room);
	WorldTest::Peer& peer = room.PeerAt(0);
	peer.Activate();
	Zarnok::WeaponsManager::Dependencies armoury;
	armoury.Weapons = {&peer.Client, &room.Definitions(),   &equipment.Stats(), peer.Vitality, peer.Storage,
	                   nullptr,      &equipment.Equipment()};
	armoury.Players = peer.Players;
	armoury.Units = peer.Units;
	armoury.Channel = &peer.Manager.Channel();
	// Has to be in place before SpawnHero, since the hero's weapons come from this manager.
	MakeObject("Weapons").AddComponent<Zarnok::WeaponsManager>().Initialize(armoury);

	DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// Tests also resolve types that are not registered at that moment, such as a disabled overlay,
	// and expect null back.
	container.IgnoreResolveErrors = true;
	messages = std::make_shared<Zarnok::UI::Messages>(gui, nullptr);
	flow = &MakeObject("FlowController").AddComponent<Zarnok::UI::FlowController>();
	flow->SetServices(gui, nullptr, messages);
	container.RegisterInstance<Zarnok::PlayersManager>(platform::core::Handle<Zarnok::PlayersManager>(peer.Players))
		.RegisterInstance<Zarnok::UI::Messages>(messages)
		.RegisterInstance<Zarnok::UI::FlowController>(platform::core::Handle<Zarnok::UI::FlowController>(flow));
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<Zarnok::UI::TextColorsDesignsContainer>(container);
}

bool HudRaid::SpawnHero()
{
	return room.StartWithHeroes(WeaponsTest::Health, 0, 0);
}

void HudRaid::DespawnHero()
{
	room.PeerAt(0).Activate();
	room.PeerAt(0).Units->Despawn(Hero());
	Frames(1);
}

// The condition is never true, so the pump runs all count steps of 0.02 s: 50 frames make one
// second. The peer is activated again afterwards, so that the test's next calls run on its engine.
void HudRaid::Frames(int count)
{
	(void)room.Pump([] { return false; }, 0.02f, count);
	room.PeerAt(0).Activate();
}

Zarnok::PlayersManager& HudRaid::Players()
{
	return *room.PeerAt(0).Players;
}

// Needs a spawned hero, because the peer's controlled unit is dereferenced here. Tests therefore
// assert SpawnHero before they use this, Movement or Host.
Zarnok::Unit& HudRaid::Hero()
{
	return *room.PeerAt(0).Controlled;
}

Zarnok::UnitMovementController& HudRaid::Movement()
{
	return *Hero().MovementController();
}

Zarnok::UnitWeaponController& HudRaid::Host()
{
	return *Hero().GetComponent<Zarnok::UnitWeaponController>();
}

platform::core::SceneObject& HudRaid::MakeObject(const std::string& name)
{
	room.PeerAt(0).Activate();
	return platform::core::SceneObject::Create(name);
}

} // namespace OverlaysTest
