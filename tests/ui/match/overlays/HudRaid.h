#pragma once

#include "tests/match/combat/weapons/TestEquipment.h"
#include "tests/match/world/WorldTestRoom.h"
#include "ui/framework/GenericMessageBoxDef.h"
#include "ui/framework/IGui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::core
{
class SceneObject;
}
namespace Zarnok
{
class PlayersManager;
class Unit;
class UnitMovementController;
class UnitWeaponController;
namespace UI
{
class FlowController;
class Messages;
} // namespace UI
} // namespace Zarnok

namespace OverlaysTest
{

/// Records the boxes and screens asked of the screen manager and makes none.
class RecordingGui final : public Zarnok::UI::IGui
{
public:
	Zarnok::UI::IGenericMessageBoxScreen* Show(const Zarnok::UI::GenericMessageBoxDef& def) override
	{
		Boxes.push_back(def);
		return nullptr;
	}
	Zarnok::UI::IGenericStatusMessage* ShowStatusMessage(const Zarnok::UI::GuiScreenType&) override { return nullptr; }
	void Close(Zarnok::UI::IScreen*) override {}
	platform::core::SceneObject* ShowScreen(std::string_view templateName, const Zarnok::UI::ScreenClass&,
	                                        const Zarnok::UI::GuiScreenType&, bool) override
	{
		Screens.emplace_back(templateName);
		return nullptr;
	}
	platform::core::Component* Find(std::string_view) const override { return nullptr; }
	void Hide(platform::core::SceneObject&, bool) override {}
	void Close(platform::core::SceneObject&) override {}
	platform::core::Component* TopDialog() const override { return nullptr; }
	platform::core::Component* TopScreen() const override { return nullptr; }
	platform::core::Component* TopScreenOfType(const Zarnok::UI::GuiScreenType&) const override { return nullptr; }
	bool AnyVisibleDialog() const override { return false; }
	void GoBack() override {}

	std::vector<Zarnok::UI::GenericMessageBoxDef> Boxes;
	std::vector<std::string> Screens;
};

/// One peer on the loopback room whose hero, spawned when the test asks, carries the shipped pistol and knife from
/// the peer's weapons manager. A fresh root container holds the peer's players manager, the shipped text colours,
/// the dialogs and the flow controller over a RecordingGui. Everything runs on the peer's engine.
class HudRaid : public testing::Test
{
protected:
	HudRaid();
	~HudRaid() override;
	void SetUp() override;

	/// Spawns the hero; its weapons are made before the players manager's reference is assigned.
	bool SpawnHero();
	/// The hero leaves: the units manager despawns it and a frame destroys its object.
	void DespawnHero();
	void Frames(int count);

	Zarnok::PlayersManager& Players();
	Zarnok::Unit& Hero();
	Zarnok::UnitMovementController& Movement();
	Zarnok::UnitWeaponController& Host();
	/// A component T on an object of its own, activated once setFields(component) ran, so that its wake sees them.
	template <class T, class SetFields>
	T& AddActive(const std::string& name, SetFields&& setFields)
	{
		platform::core::SceneObject& object = MakeObject(name);
		object.SetActive(false);
		T& component = object.template AddComponent<T>();
		setFields(component);
		object.SetActive(true);
		return component;
	}
	/// An object holding a component T.
	template <class T>
	T& Part(const std::string& name)
	{
		return MakeObject(name).AddComponent<T>();
	}
	platform::core::SceneObject& MakeObject(const std::string& name);

	WorldTest::WorldTestRoom room;
	WeaponsTest::TestEquipment equipment{room.Definitions()};
	std::shared_ptr<RecordingGui> gui = std::make_shared<RecordingGui>();
	std::shared_ptr<Zarnok::UI::Messages> messages;
	Zarnok::UI::FlowController* flow = nullptr;
};

} // namespace OverlaysTest
