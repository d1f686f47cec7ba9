/*
 * Checks how marker entries in the world become widgets on the map display: which entries get one,
 * from which pool, at which point, and when it goes back. SetUp builds a map camera and registers
 * its map manager and a table of texts in the root container; MakeDisplay then wires a display to
 * one pool for heroes and one for extraction zones. A frame, or a direct call of UpdateWidgets,
 * brings the widgets up to date, after which the tests ask the display for the widget of an entry.
 */
#include "ui/match/overlays/MapMarkersDisplay.h"

#include "match/world/ExtractionZone.h"
#include "match/world/MapManager.h"
#include "match/world/Unit.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/ui/TableTexts.h"
#include "tests/ui/match/overlays/HudRaid.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/match/overlays/MapMarkerEntry.h"
#include "ui/match/overlays/MapMarkerWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace OverlaysTest
{
namespace
{

using platform::math::Vector2;
using platform::math::Vector3;
using Zarnok::UI::ExtractionMapMarkerEntry;
using Zarnok::UI::ExtractionMapMarkerWidget;
using Zarnok::UI::ExtractionMapMarkerWidgetPool;
using Zarnok::UI::HeroMapMarkerEntry;
using Zarnok::UI::HeroMapMarkerWidget;
using Zarnok::UI::HeroMapMarkerWidgetPool;
using Zarnok::UI::MapMarkersDisplay;

/// A marker of the HUD's kind: not the map's.
class WorldMarker final : public OlvernLib::UI::MarkerEntry
{
public:
	// UnknownMapMarker reports this same mode, so the mode does not tell the two apart. The base
	// class does: this marker derives straight from MarkerEntry and is passed over, while a
	// MapMarkerEntry is taken as the map's own.
	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }
	Vector3 PivotPosition() const override { return GetTransform().Position(); }
	Vector3 WidgetPosition() const override { return PivotPosition(); }
};

/// A map marker of neither the hero's nor an extraction zone's kind.
class UnknownMapMarker final : public Zarnok::UI::MapMarkerEntry
{
public:
	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }
};

/// A top-down map camera over 40 x 40 world units around the origin on a 1000 x 1000 display: a world point (x, z)
/// sits at (500 + 25 x, 500 + 25 z) on the display.
class MapMarkersDisplayTest : public HudRaid
{
protected:
	void SetUp() override
	{
		// The widget templates' images load their sprites by name.
		Zarnok::UI::RegisterFrameworkTypes();
		// Puts a new root container in place, so the registrations below must come after it; made
		// earlier, they would be lost with the old container.
		HudRaid::SetUp();
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		container.RegisterInstance<TavrikLib::Localization::ILocalization>(
			std::make_shared<Zarnok::UI::testing::TableTexts>(
				std::map<std::string, std::string>{{"map_exit_north", "North gate"}}));
		platform::core::SceneObject& cameraObject = MakeObject("MapCamera");
		camera = &cameraObject.AddComponent<platform::render::Camera>();
		camera->SetOrthographic(true);
		// The size is half the view's height: 20 units either way make 40, and the aspect of 1
		// makes the width 40 too. On a display 1000 wide that gives 1000 / 40 = 25 display units
		// for each world unit.
		camera->SetOrthographicSize(20.0f);
		camera->SetAspect(1.0f);
		cameraObject.GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
		// Pitched by 90 degrees, the camera looks straight down from its height of 40, so world x
		// and z become the display's x and y.
		cameraObject.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
		// The manager gets its camera before it wakes. By the end of SetUp the camera's object is
		// off, which the first test checks before it makes a display.
		map = &AddActive<Zarnok::MapManager>("Map", [&](Zarnok::MapManager& made) { made.mapCamera = cameraObject; });
		container.RegisterInstance<Zarnok::MapManager>(platform::core::Handle<Zarnok::MapManager>(map));
	}

	MapMarkersDisplay& MakeDisplay()
	{
		platform::core::SceneObject& pools = MakeObject("Pools");
		heroes = &pools.AddComponent<HeroMapMarkerWidgetPool>();
		heroes->SetObjectTemplate(Template("Prefabs/UI/HeroMapMarker"));
		extractions = &pools.AddComponent<ExtractionMapMarkerWidgetPool>();
		extractions->SetObjectTemplate(Template("Prefabs/UI/ExtractionMapMarker"));
		// CreateRect does not go through MakeObject, which would activate the peer, so it is done
		// by hand here.
		room.PeerAt(0).Activate();
		platform::ui::RectTransform& rect = platform::ui::CreateRect("Markers", nullptr);
		rect.SetSizeDelta({1000.0f, 1000.0f});
		// Kept inactive until the rect and both pools are assigned, so that the display finds them
		// when it is enabled.
		rect.Object().SetActive(false);
		display = &rect.Object().AddComponent<MapMarkersDisplay>();
		display->displayTransform = &rect;
		display->heroesWidgetPool = heroes;
		display->extractionWidgetPool = extractions;
		rect.Object().SetActive(true);
		return *display;
	}

	static std::shared_ptr<const platform::core::ObjectTemplate> Template(std::string_view path)
	{
		auto loaded = platform::core::Resources::Load<platform::core::ObjectTemplate>(path);
		// An ASSERT macro returns without a value and cannot be used in a function that returns
		// one. A missing template is therefore only recorded here, and the null goes on to the
		// pool.
		EXPECT_NE(loaded, nullptr) << path << " (run tools/make_hud_screens.py)";
		return loaded;
	}

	// Every zone gets the same name key, so a widget's text proves that the key was looked up, not
	// which zone it belongs to.
	ExtractionMapMarkerEntry& MakeZone(const std::string& name, Vector3 at)
	{
		platform::core::SceneObject& object = MakeObject(name);
		object.GetTransform().SetPosition(at);
		auto& zone = object.AddComponent<Zarnok::ExtractionZone>();
		zone.nameLocalizationKey = "map_exit_north";
		auto& entry = object.AddComponent<ExtractionMapMarkerEntry>();
		entry.zone = &zone;
		return entry;
	}

	// The position counts from the display's corner, not its centre: the world origin is expected
	// at 500, 500.
	static Vector2 At(const OlvernLib::UI::MarkerWidget& widget) { return widget.Transform().AnchoredPosition(); }

	/// Gives the widget templates' objects their rect transforms.
	platform::ui::UISystem ui;
	platform::render::Camera* camera = nullptr;
	Zarnok::MapManager* map = nullptr;
	HeroMapMarkerWidgetPool* heroes = nullptr;
	ExtractionMapMarkerWidgetPool* extractions = nullptr;
	MapMarkersDisplay* display = nullptr;
};

TEST_F(MapMarkersDisplayTest, TheMapCameraRendersExactlyWhileTheDisplayIsEnabled)
{
	EXPECT_FALSE(camera->Object().ActiveSelf()) << "off until requested";
	MakeDisplay();
	// The second round starts from a display that was disabled and enabled again, so it also
	// covers asking for the camera anew after letting it go.
	for (int round = 0; round < 2; ++round)
	{
		EXPECT_TRUE(camera->Object().ActiveSelf()) << "round " << round;
		display->Object().SetActive(false);
		EXPECT_FALSE(camera->Object().ActiveSelf()) << "round " << round;
		display->Object().SetActive(true);
	}
	// The object is gone only after the next frame, hence the Frames call before the display is
	// disabled.
	platform::core::EngineObject::Destroy(map->Object());
	Frames(1);
	EXPECT_NO_THROW(display->Object().SetActive(false)) << "the map manager went first";
}

TEST_F(MapMarkersDisplayTest, OnlyTheMapsEntriesInsideTheMapCamerasViewGetAWidgetOfTheirKindAtTheirMapPoint)
{
	ASSERT_TRUE(SpawnHero());
	Zarnok::UI::AttachMapMarkerEntries(Hero(), nullptr);
	auto* hero = Hero().GetComponent<HeroMapMarkerEntry>();
	ASSERT_NE(hero, nullptr);
	Zarnok::UI::AttachMapMarkerEntries(Hero(), nullptr);
	EXPECT_EQ(Hero().Object().GetComponents<HeroMapMarkerEntry>().size(), 1u) << "attached again: still one entry";
	// Expected at x = 500 + 25 * 8 = 700 and y = 500 + 25 * -4 = 400. The other zone, at x = 30,
	// lies past the view's half width of 20 and would land at 1250 on a display 1000 wide.
	ExtractionMapMarkerEntry& inside = MakeZone("Inside", {8.0f, 0.0f, -4.0f});
	ExtractionMapMarkerEntry& outside = MakeZone("Outside", {30.0f, 0.0f, 0.0f});
	// Left where it was created and not moved out of view, so a missing widget comes from its
	// kind, not from its place.
	WorldMarker& other = MakeObject("HudMarker").AddComponent<WorldMarker>();
	MakeDisplay();
	Frames(1);

	auto* heroWidget = dynamic_cast<HeroMapMarkerWidget*>(display->WidgetOf(*hero));
	ASSERT_NE(heroWidget, nullptr) << "the hero's widget comes from the heroes' pool";
	const Vector3 heroAt = Hero().GetTransform().Position();
	EXPECT_NEAR(At(*heroWidget).x, 500.0f + 25.0f * heroAt.x, 0.5f);
	EXPECT_NEAR(At(*heroWidget).y, 500.0f + 25.0f * heroAt.z, 0.5f);
	auto* zoneWidget = dynamic_cast<ExtractionMapMarkerWidget*>(display->WidgetOf(inside));
	ASSERT_NE(zoneWidget, nullptr);
	EXPECT_NEAR(At(*zoneWidget).x, 700.0f, 0.5f);
	EXPECT_NEAR(At(*zoneWidget).y, 400.0f, 0.5f);
	EXPECT_EQ(zoneWidget->nameText->GetText(), "North gate") << "the zone's localised name";
	EXPECT_EQ(display->WidgetOf(outside), nullptr) << "outside the map camera's view: no marker, not on a rim";
	EXPECT_EQ(display->WidgetOf(other), nullptr) << "the HUD's markers are not the map's";

	// x = -30 would land at 500 - 750 = -250, off the display. This zone leaves in a frame of its
	// own, so its widget already lies idle in the pool when the other zone needs one.
	inside.GetTransform().SetPosition({-30.0f, 0.0f, 0.0f});
	Frames(1);
	EXPECT_EQ(display->WidgetOf(inside), nullptr) << "gone out of view";
	EXPECT_EQ(extractions->IdleCount(), 1) << "its widget went back to its pool";
	// z = 15 is within the half height of 20 and lands at y = 875.
	outside.GetTransform().SetPosition({0.0f, 0.0f, 15.0f});
	Frames(1);
	ASSERT_NE(display->WidgetOf(outside), nullptr) << "come into view";
	EXPECT_EQ(display->WidgetOf(outside), zoneWidget) << "the pooled widget is handed out again";
}

TEST_F(MapMarkersDisplayTest, TheHeroMarkerTurnsWithTheHero)
{
	ASSERT_TRUE(SpawnHero());
	Zarnok::UI::AttachMapMarkerEntries(Hero(), nullptr);
	MakeDisplay();
	Frames(1);
	// Facing: degrees from world +z towards +x; the arrow turns the other way about the screen axis. The pass runs
	// at once: a frame would let the hero's movement turn him on.
	for (const auto& [yaw, arrowZ] :
	     {std::pair{0.0f, 0.0f}, {90.0f, 270.0f}, {-90.0f, 90.0f}, {45.0f, 315.0f}, {180.0f, 180.0f}})
	{
		Hero().GetTransform().SetRotation(platform::math::Quaternion::Euler(0.0f, yaw, 0.0f));
		display->UpdateWidgets();
		auto* widget =
			dynamic_cast<HeroMapMarkerWidget*>(display->WidgetOf(*Hero().GetComponent<HeroMapMarkerEntry>()));
		ASSERT_NE(widget, nullptr);
		const float z = widget->facingPivot->LocalEulerAngles().z;
		// The remainder folds the difference into -180 to 180 degrees, so an angle of 359.95
		// against an expected 0 counts as 0.05 off rather than almost a full turn.
		EXPECT_NEAR(std::remainder(z - arrowZ, 360.0f), 0.0f, 0.1f) << "yaw " << yaw << ": " << z;
	}
}

TEST_F(MapMarkersDisplayTest, AMapEntryOfNeitherKindHasNoWidgetToTake)
{
	MakeDisplay();
	Frames(1);
	// Added after the frame, so that the first pass to meet this entry is the direct call below
	// and the exception reaches the test instead of rising inside the room's pump.
	MakeObject("Unknown").AddComponent<UnknownMapMarker>();
	EXPECT_THROW(display->UpdateWidgets(), std::logic_error);
}

} // namespace
} // namespace OverlaysTest
