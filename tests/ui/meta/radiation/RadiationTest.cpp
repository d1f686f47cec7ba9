/*
 * Checks that radiation wears off with time and that the widget follows the value. RadiationScene
 * ties a profile, a manual clock and a manager together, and Raid adds points through the same
 * commands as the game. The manager test moves the clock by hand, steps the app and compares the
 * commands sent, the value and the time stamp. The widget test needs no frames, because the
 * module's event updates the text directly.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Ticks.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/ui/ManualClock.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "ui/framework/RecordingGui.h"
#include "ui/meta/radiation/RadiationManager.h"
#include "ui/meta/radiation/RadiationWidget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::TicksPerSecond;

// One point wears off per period; the value is in ticks, like the clock.
constexpr int64_t Period = M::RadiationModule::RadiationRecoveryPeriod;
constexpr int64_t Start = ClockStart;

/// A new player's profile with the radiation manager on a hand-moved clock.
class RadiationScene
{
public:
	RadiationScene()
	{
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.Register(container, std::make_shared<RecordingGui>());
		// The clock goes in through the setup step, so the manager has it by the time it wakes.
		manager = &Make<RadiationManager>("Radiation", [this](RadiationManager& made) { made.SetClock(clock); });
	}
	~RadiationScene()
	{
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	/// A component on an object that wakes once setup has run.
	template <class T, class Setup>
	static T& Make(const char* name, Setup setup)
	{
		auto& object = platform::core::SceneObject::Create(name);
		// An inactive object does not wake its components, so setup can fill in fields before
		// activation runs the wake-up code.
		object.SetActive(false);
		T& component = object.AddComponent<T>();
		setup(component);
		object.SetActive(true);
		return component;
	}
	/// Raids on the factory (5 points each) and then the outskirts (2 each), all entered at Start.
	void Raid(int factory, int outskirts)
	{
		// The first raids go to the factory and the rest to the outskirts: Raid(9, 1) gives 9 * 5
		// + 2 = 47 points.
		for (int raid = 0; raid < factory + outskirts; ++raid)
		{
			SharedLogicCommand::RadiationModule::EnterRadiationZone(
				Start, std::optional<std::string>(raid < factory ? "Map_Factory" : "Map_Outskirts"));
		}
	}
	M::RadiationModule& Radiation() { return world.Module<M::RadiationModule>(); }

	ProfileWorld world;
	std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
	RadiationManager* manager = nullptr;
};

TEST(Radiation, TheManagerChecksOncePerElapsedPeriodAndOnlyWithRadiationLeft)
{
	struct Case
	{
		const char* name;
		int factoryRaids;
		int outskirtsRaids;
		int64_t elapsed;
		int32_t valueAfter;
		int checksSent;
	};
	// Several periods are settled by one check: 3.5 periods take 3 of 50 points and leave 47. An
	// hour would take 60 points, but 7 stops at 0.
	const Case cases[] = {
		{"no radiation, an hour later", 0, 0, 60 * Period, 0, 0},
		{"5 points, 59 s later", 1, 0, 59 * TicksPerSecond, 5, 0},
		{"5 points, 60 s later", 1, 0, Period, 4, 1},
		{"50 points, 3.5 periods later", 10, 0, 3 * Period + Period / 2, 47, 1},
		{"7 points, an hour later", 1, 1, 60 * Period, 0, 1},
	};
	// Lives across the cases, while a new scene is built for each of them.
	platform::core::HeadlessApp app;
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.name);
		RadiationScene scene;
		scene.Raid(test.factoryRaids, test.outskirtsRaids);
		// Read after the raids, which send commands of their own.
		const int32_t commandsBefore = scene.world.Commands();
		scene.clock->Ticks = Start + test.elapsed;
		app.Step();
		// A second frame at the same time would send another check if the first had not moved the
		// time stamp.
		app.Step();
		EXPECT_EQ(scene.world.Commands() - commandsBefore, test.checksSent)
			<< "every frame checks; the next frame sees the new time stamp";
		EXPECT_EQ(scene.Radiation().RadiationValue(), test.valueAfter);
		if (test.checksSent > 0 && test.valueAfter > 0)
		{
			// Integer division drops the part period: for 3.5 periods the stamp moves to Start + 3
			// * Period, and the remaining half counts towards the next point.
			EXPECT_EQ(scene.Radiation().Timestamp(), Start + test.elapsed / Period * Period)
				<< "the part period keeps running";
		}
		// The manager's object belongs to the app's scene and not to RadiationScene, so it is
		// removed before its clock and profile go and before the next case steps the app.
		platform::core::EngineObject::DestroyNow(scene.manager->Object());
	}
}

TEST(Radiation, TheWidgetShowsValueOverMaximumWithTheGradientAtTheFill)
{
	platform::core::HeadlessApp app;
	RadiationScene scene;
	scene.Raid(9, 1);
	ASSERT_EQ(scene.Radiation().RadiationValue(), 47);

	auto& widget = RadiationScene::Make<RadiationWidget>(
		"Widget",
		[](RadiationWidget& made)
		{
			// The image and text are attached during setup because the widget fills them as soon
			// as it is enabled.
			made._FillImage =
				&platform::core::SceneObject::Create("Fill", &made.Object()).AddComponent<platform::ui::Image>();
			made._ValueText =
				&platform::core::SceneObject::Create("Value", &made.Object()).AddComponent<platform::ui::Text>();
			made._FillGradient.SetKeys({{platform::math::Color(0.0f, 1.0f, 0.0f, 1.0f), 0.0f},
			                            {platform::math::Color(1.0f, 0.0f, 0.0f, 1.0f), 1.0f}},
			                           {{1.0f, 0.0f}, {1.0f, 1.0f}});
		});
	EXPECT_EQ(widget._ValueText->GetText(), "47/200");
	// 47 / 200 = 0.235. On a gradient from green to red, this gives red 0.235 and green 1 - 0.235
	// = 0.765.
	EXPECT_FLOAT_EQ(widget._FillImage->FillAmount(), 0.235f);
	const platform::math::Color colour = widget._FillImage->GetColor();
	EXPECT_NEAR(colour.r, 0.235f, 1e-4f) << "the gradient at the fill";
	EXPECT_NEAR(colour.g, 0.765f, 1e-4f);

	scene.Raid(0, 1);
	EXPECT_EQ(widget._ValueText->GetText(), "49/200") << "the module's event refreshes the enabled widget";
	widget.Object().SetActive(false);
	// The module now holds 51 points, yet the text stays at the 49 shown when the widget was
	// disabled.
	scene.Raid(0, 1);
	EXPECT_EQ(widget._ValueText->GetText(), "49/200") << "a disabled widget does not listen";
}

} // namespace
} // namespace Zarnok::UI::testing
