/*
 * Checks that the header widgets show the profile's values when they wake and follow later changes
 * made by shared logic commands. The fixture installs a container and registers the profile world
 * in it before a test builds its widgets, so that they find their services on waking. Tests build
 * widgets in code with bare labels, run a command and read the label texts straight afterwards,
 * without stepping the app.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "ui/framework/RecordingGui.h"
#include "ui/meta/header/CurrencyWidget.h"
#include "ui/meta/header/RanksCrumb.h"
#include "ui/meta/header/UserNicknameWidget.h"
#include "ui/meta/header/UserRankWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;

/// The header widgets over a new player's profile (development commands allowed, for rank points).
class HeaderWidgetsTest : public ::testing::Test
{
protected:
	HeaderWidgetsTest()
	{
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.Register(container, std::make_shared<RecordingGui>());
	}
	~HeaderWidgetsTest() override
	{
		// This runs before the members are destroyed, so the global holder lets go of the
		// registered services while the world and the app still exist.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	/// A widget on an object that wakes once its labels are set.
	template <class T, class Setup>
	T& Make(const char* name, Setup setup)
	{
		auto& object = platform::core::SceneObject::Create(name);
		// On an active object the widget would be enabled inside AddComponent, with its label
		// fields still null. Switching the object off first delays that until setup has filled
		// them.
		object.SetActive(false);
		T& widget = object.AddComponent<T>();
		setup(widget, object);
		object.SetActive(true);
		return widget;
	}
	static platform::ui::Text& Label(platform::core::SceneObject& parent, const char* name)
	{
		// The label is a child of the given object, so switching that object off hides the label
		// too.
		return platform::core::SceneObject::Create(name, &parent).AddComponent<platform::ui::Text>();
	}
	UserRankWidget& MakeRank()
	{
		return Make<UserRankWidget>("Rank",
		                            [](UserRankWidget& widget, platform::core::SceneObject& object)
		                            {
										widget.nameText = &Label(object, "Name");
										widget.valueText = &Label(object, "Value");
										widget.progressFill = &platform::core::SceneObject::Create("Fill", &object)
		                                                           .AddComponent<platform::ui::Image>();
									});
	}
	static float Fill(const UserRankWidget& widget) { return widget.progressFill->FillAmount(); }

	// Declared before the world, so the app exists while the world is built and outlives it.
	platform::core::HeadlessApp app;
	ProfileWorld world{true};
};

TEST_F(HeaderWidgetsTest, TheRankWidgetShowsTheProgressTowardTheNextRank)
{
	UserRankWidget& rank = MakeRank();
	EXPECT_EQ(rank.nameText->GetText(), "Recruit");
	EXPECT_EQ(rank.valueText->GetText(), "0/100");
	EXPECT_FLOAT_EQ(Fill(rank), 0.0f);

	// Scout needs 100 and Stalker 300: 299 points is one short of the next rank.
	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(299);
	EXPECT_EQ(rank.nameText->GetText(), "Scout") << "the rank change reaches the enabled widget at once";
	EXPECT_EQ(rank.valueText->GetText(), "299/300");
	// The fill measures progress within the current rank, not from zero: (299 - 100) / (300 - 100)
	// is 0.995, whereas 299 / 300 would give about 0.997.
	EXPECT_NEAR(Fill(rank), 199.0f / 200.0f, 1e-6f);
	// One point short must not look full, which the tolerance above already implies but this
	// states outright.
	EXPECT_LT(Fill(rank), 1.0f);

	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(2000);
	// The total is read back instead of being written as 2299, so the test does not depend on
	// whether points are capped at the highest rank.
	const int32_t total = world.Module<M::ProgressionModule>().CurrentRankPoints();
	EXPECT_EQ(rank.nameText->GetText(), "Legend");
	EXPECT_EQ(rank.valueText->GetText(), std::to_string(total) + " (max)") << "the highest rank";
	EXPECT_FLOAT_EQ(Fill(rank), 1.0f);

	// The variable keeps the total from before the next five points, so the label has to keep its
	// old text to pass.
	rank.Object().SetActive(false);
	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(5);
	EXPECT_EQ(rank.valueText->GetText(), std::to_string(total) + " (max)") << "a disabled widget does not listen";
}

TEST_F(HeaderWidgetsTest, EachCurrencyWidgetFollowsItsOwnCurrencyOnly)
{
	const auto make = [this](const char* name, Zarnok::CurrencyType type) -> CurrencyWidget&
	{
		return Make<CurrencyWidget>(name,
		                            [type](CurrencyWidget& widget, platform::core::SceneObject& object)
		                            {
										// The type is set before the object is activated, because
										// the widget shows its currency's count as soon as it
										// wakes.
										widget.type = type;
										widget.valueText = &Label(object, "Value");
									});
	};
	CurrencyWidget& soft = make("Soft", Zarnok::CurrencyType::Soft);
	CurrencyWidget& hard = make("Hard", Zarnok::CurrencyType::Hard);
	EXPECT_EQ(soft.valueText->GetText(), "1000");
	EXPECT_EQ(hard.valueText->GetText(), "10");

	SharedLogicCommand::ShopModule::PurchaseShopProduct(std::string("Product_AidKit"));
	// The product costs 150 soft currency: 1000 - 150 leaves 850.
	EXPECT_EQ(soft.valueText->GetText(), "850");
	EXPECT_EQ(hard.valueText->GetText(), "10") << "a soft-currency change leaves the hard count alone";
}

TEST_F(HeaderWidgetsTest, EveryEnabledNicknameWidgetShowsTheNewNameLiterally)
{
	const auto make = [this](const char* name) -> UserNicknameWidget&
	{
		return Make<UserNicknameWidget>(name, [](UserNicknameWidget& widget, platform::core::SceneObject& object)
		                                { widget.nameText = &Label(object, "Name"); });
	};
	UserNicknameWidget& first = make("First");
	UserNicknameWidget& second = make("Second");
	const std::string initial = world.Module<M::UserIdentityModule>().NickName().value_or("");
	// The name falls back to an empty string when none is set; without this check the comparison
	// below could pass on two empty texts.
	EXPECT_FALSE(initial.empty());
	EXPECT_EQ(first.nameText->GetText(), platform::ui::EscapeRichText(initial));

	SharedLogicCommand::UserIdentityModule::SetNickname(std::string("<b>Zed</b>"));
	for (const UserNicknameWidget* widget : {&first, &second})
	{
		// The label holds the escaped form, so the tags appear as characters and do not turn the
		// name bold.
		EXPECT_EQ(widget->nameText->GetText(), platform::ui::EscapeRichText("<b>Zed</b>"))
			<< "both at once, markup in the name shown as typed";
	}
}

TEST_F(HeaderWidgetsTest, TheRanksBadgeCountsEarnedUnclaimedRewardsAndGivesUpItsPlaceAtZero)
{
	// Both pointers are filled by the setup function while Make runs, and may be used once it has
	// returned.
	platform::ui::LayoutElement* layout = nullptr;
	platform::core::SceneObject* dot = nullptr;
	RanksCrumb& badge = Make<RanksCrumb>("RanksBadge",
	                                     [&layout, &dot](RanksCrumb& widget, platform::core::SceneObject& object)
	                                     {
											 dot = &platform::core::SceneObject::Create("Dot", &object);
											 widget.badgeObjects = {platform::core::Handle(dot)};
											 // The count is a child of the dot, so it disappears
											 // together with it.
											 widget.countText = &Label(*dot, "Count");
											 // The layout element sits on the widget's own object,
											 // not on the dot. Hiding the dot alone would leave a
											 // gap in the row, so the widget also has to tell the
											 // layout to ignore it.
											 layout = &object.AddComponent<platform::ui::LayoutElement>();
											 widget.badgeLayout = layout;
										 });
	// The badge counts as shown when the dot is on and the layout still reserves its space.
	const auto shown = [&] { return dot->ActiveSelf() && !layout->IgnoreLayout(); };
	EXPECT_TRUE(shown());
	EXPECT_EQ(badge.countText->GetText(), "1") << "the recruit's reward of a new player";

	// A hundred points reach the scout rank exactly: one waiting reward plus two new ones makes
	// three.
	SharedLogicCommand::ProgressionModule::AddRankPoints_DEV(100);
	EXPECT_EQ(badge.countText->GetText(), "3") << "the scout rank brings two more";
	// Claims work per rank: the recruit's single reward takes 3 down to 2, and the scout's two
	// take it to 0.
	SharedLogicCommand::ProgressionModule::TryClaimRewards(std::string("Rank_Recruit"));
	EXPECT_EQ(badge.countText->GetText(), "2");
	SharedLogicCommand::ProgressionModule::TryClaimRewards(std::string("Rank_Scout"));
	EXPECT_FALSE(shown()) << "nothing left to claim";
	// The check above would pass with either half switched off, so this one makes sure the space
	// is given up as well.
	EXPECT_TRUE(layout->IgnoreLayout());
}

} // namespace
} // namespace Zarnok::UI::testing
