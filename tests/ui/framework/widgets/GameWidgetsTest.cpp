/*
 * Checks the game's small widgets one by one: localised texts, prices, slider read-outs, counters,
 * press feedback, badges, shaking, rotation, slots, toggles and click sounds. The fixture puts a
 * fake localisation into the global container, where the text widgets find it, and tests change
 * the language through the same shared instance. Most tests add a component, hand it its parts
 * through setters, trigger it and read back the text, colour, scale or active state. Components
 * that start work when enabled are assembled on an inactive object, so that activation sees
 * complete settings. Timed effects are sampled between stepped frames.
 */
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Slider.h"
#include "shell/core/ContainerHolder.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "ui/framework/toolkit/RichTextUtils.h"
#include "ui/framework/widgets/Crumb.h"
#include "ui/framework/widgets/EquipmentSlotDisplay.h"
#include "ui/framework/widgets/GUIIconedLabel.h"
#include "ui/framework/widgets/LocalizeRichText.h"
#include "ui/framework/widgets/MetaSettingsToggleDisplay.h"
#include "ui/framework/widgets/ModelRotationController.h"
#include "ui/framework/widgets/PointerAnimations.h"
#include "ui/framework/widgets/PointerSounds.h"
#include "ui/framework/widgets/PriceWidget.h"
#include "ui/framework/widgets/RectTransformRotator.h"
#include "ui/framework/widgets/RichTextLocalizer.h"
#include "ui/framework/widgets/SliderValueDisplay.h"
#include "ui/framework/widgets/SliderValueText.h"
#include "ui/framework/widgets/UIErrorMessages.h"
#include "ui/framework/widgets/UIShake.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Zarnok::UI
{
namespace
{

using platform::ui::Text;
using TavrikLib::Localization::ILocalization;

/// Texts by key for two locales.
class FakeLocalization final : public ILocalization
{
public:
	const std::string& CurrentLocale() const override { return locale; }
	void SetCurrentLocale(std::string_view value) override
	{
		// Setting the present locale again raises nothing. On a real change the new value is
		// stored before the event, so listeners that fetch their texts again get the new language.
		if (value != locale)
		{
			locale = value;
			OnChangeLocale.Raise();
		}
	}
	platform::core::SystemLanguage CurrentLanguage() const override { return platform::core::SystemLanguage::English; }
	const std::vector<std::string>& Languages() const override { return languages; }
	// Looks up the locale and key joined by a colon, such as ru_RU:Map/Name. A missing entry
	// returns the key itself, which is how an untranslated text becomes visible on a label.
	std::string Get(std::string_view key) const override
	{
		const auto found = texts.find(locale + ":" + std::string(key));
		return found != texts.end() ? found->second : std::string(key);
	}
	std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> args) const override
	{
		// Fills the arguments into whatever Get returns, so for a missing key the key itself
		// serves as the format.
		return platform::runtime::FormatList(Get(key), args);
	}

	std::string locale = "en_US";
	std::vector<std::string> languages = {"en_US", "ru_RU"};
	// The error texts exist for en_US alone; under ru_RU they would come back as their keys.
	std::map<std::string, std::string> texts = {
		{"en_US:Map/Name", "Forest"},
		{"ru_RU:Map/Name", "Les"},
		{"en_US:Loot/Errors/NoFreeLoad", "Can't carry more weight!"},
		{"en_US:Loot/Errors/Unknown", "Can't take this item."},
	};
};

class GameWidgetsTest : public platform::ui::testing::UiFixture
{
protected:
	GameWidgetsTest()
	{
		auto container = std::make_unique<DependencyInjectionCore::Container>();
		// Shares the fixture's instance with the container, so a locale change made by a test
		// reaches the widgets.
		container->RegisterInstance<ILocalization>(localization);
		DependencyInjectionCore::ContainerHolder::SetContainer(std::move(container));
	}
	// The container holder is global, so it is emptied to keep this localisation from reaching
	// later tests.
	~GameWidgetsTest() override { DependencyInjectionCore::ContainerHolder::SetContainer(nullptr); }

	// Makes a child of the root with a Text on it; widgets that write to a label are then often
	// added to the same object.
	Text& Label(const char* name) { return Child(root, name, {200, 40}).Object().AddComponent<Text>(); }

	// Created before the constructor body runs, which registers it in the container.
	std::shared_ptr<FakeLocalization> localization = std::make_shared<FakeLocalization>();
	platform::tween::TweenSystem tweens;
};

TEST_F(GameWidgetsTest, LocalisedLabelsFollowTheLanguageWhileTheyLive)
{
	Text& text = Label("Map");
	auto& localized = text.Object().AddComponent<LocalizeRichText>();
	// Setting the key writes the text at once, without waiting for a frame or a locale change.
	localized.SetKey("Map/Name");
	EXPECT_EQ(text.GetText(), "Forest");
	localization->SetCurrentLocale("ru_RU");
	EXPECT_EQ(text.GetText(), "Les");
	localized.SetKey("Missing/Key");
	EXPECT_EQ(text.GetText(), "Missing/Key") << "a key without a text shows the key";

	Text& fixed = Label("Fixed");
	fixed.SetText("From template");
	// Inactive so that the localiser first wakes on a label that already has its template text,
	// which an empty key must not overwrite.
	fixed.Object().SetActive(false);
	auto& localizer = fixed.Object().AddComponent<RichTextLocalizer>();
	fixed.Object().SetActive(true);
	EXPECT_EQ(fixed.GetText(), "From template") << "an empty key keeps the template's text";

	// Destroyed before the locale changes again, so a subscription left behind would point to a
	// dead component. The one remaining listener belongs to the localiser with the empty key.
	platform::core::EngineObject::DestroyNow(text.Object());
	localization->SetCurrentLocale("en_US");
	EXPECT_EQ(localization->OnChangeLocale.Count(), 1u) << "the destroyed label unsubscribed; the other stays";
	(void)localizer;

	platform::core::SceneObject& bare = platform::ui::CreateRect("Bare", &root).Object();
	bare.AddComponent<LocalizeRichText>().SetKey("Map/Name"); // no label: nothing to write, no failure
}

TEST_F(GameWidgetsTest, ErrorMessagesComeFromTheLocalisationPerCode)
{
	EXPECT_EQ(UIErrorMessages::GetErrorMessage(*localization, "NoFreeLoad"), "Can't carry more weight!");
	// This code has no entry of its own, so the expected text is the one stored under
	// Loot/Errors/Unknown.
	EXPECT_EQ(UIErrorMessages::GetErrorMessage(*localization, "Unheard"), "Can't take this item.");
}

TEST_F(GameWidgetsTest, PriceWidgetShowsTheLabelsOfItsCurrencies)
{
	platform::core::SceneObject& ads = Child(root, "Ads", {1, 1}).Object();
	platform::core::SceneObject& currency = Child(root, "Currency", {1, 1}).Object();
	platform::core::SceneObject& real = Child(root, "Real", {1, 1}).Object();
	// Builds a label without an icon, with its text on the same object, and returns the component
	// for use as a currency label.
	const auto iconed = [&](const char* name)
	{
		Text& text = Label(name);
		GUIIconedLabel& label = text.Object().AddComponent<GUIIconedLabel>();
		label.SetParts(nullptr, &text);
		return &label;
	};
	GUIIconedLabel* soft = iconed("Soft");
	GUIIconedLabel* hard = iconed("Hard");
	Text& realText = Label("RealText");
	PriceWidget& price = Child(root, "Price", {1, 1}).Object().AddComponent<PriceWidget>();
	price.SetStates(&ads, &currency, &real);
	price.SetLabels(soft, hard, &realText);

	// The middle entry names no currency, so it belongs to neither label and its text must not
	// appear. The third one also sets a colour, which has to reach the label.
	price.Setup({PriceType::Currency,
	             {{CurrencyType::Soft, "100", std::nullopt},
	              {std::nullopt, "ignored", std::nullopt},
	              {CurrencyType::Hard, "5", platform::math::Color::Red()}}});
	EXPECT_TRUE(currency.ActiveSelf());
	EXPECT_FALSE(ads.ActiveSelf());
	EXPECT_FALSE(real.ActiveSelf());
	EXPECT_TRUE(soft->LabelEnabled());
	EXPECT_EQ(soft->Label()->GetText(), "100");
	EXPECT_EQ(hard->Label()->GetText(), "5");
	EXPECT_EQ(hard->Label()->GetColor(), platform::math::Color::Red());

	// The currency state stays selected; it is the labels that are hidden, so amounts from the
	// earlier setup cannot linger.
	price.Setup({PriceType::Currency, {}});
	EXPECT_FALSE(soft->Object().ActiveSelf()) << "an empty list shows neither label";
	EXPECT_FALSE(hard->Object().ActiveSelf());

	// An old text is planted first, so the empty result shows that it was cleared rather than
	// never written.
	realText.SetText("old");
	price.Setup({PriceType::Real, {}});
	EXPECT_TRUE(real.ActiveSelf());
	EXPECT_EQ(realText.GetText(), "") << "a real price with an empty list shows an empty text";
	// A real price needs no currency on its entry, unlike the currency labels, which are matched
	// by it.
	price.Setup({PriceType::Real, {{std::nullopt, "$0.99", std::nullopt}}});
	EXPECT_EQ(realText.GetText(), "$0.99");
	price.Setup({PriceType::Ads, {}});
	EXPECT_TRUE(ads.ActiveSelf());
	EXPECT_FALSE(real.ActiveSelf());
}

TEST_F(GameWidgetsTest, SliderReadOutsAreInvariantAndRoundHalvesToEven)
{
	SliderValueDisplay& display = Label("Display").Object().AddComponent<SliderValueDisplay>();
	display.SetLabel(display.Object().GetComponent<Text>());
	display.SetMultiplicator(100.0f);
	// The value is multiplied before it is formatted: 0.25 * 100 = 25, shown with one decimal as
	// 25.0.
	display.SetText(0.25f);
	EXPECT_EQ(display.Object().GetComponent<Text>()->GetText(), "25.0");

	platform::ui::RectTransform& sliderRect = Child(root, "Slider", {200, 20});
	auto& slider = sliderRect.Object().AddComponent<platform::ui::Slider>();
	int otherCalls = 0;
	// An independent listener on the same slider, used at the end to see that the widget removes
	// its own subscription and no other.
	slider.OnValueChanged().AddListener(
		platform::ui::UIEvent<float>::Listener::FromCallable([&](float) { ++otherCalls; }));
	Text& text = Label("Value");
	text.Object().SetActive(false);
	SliderValueText& valueText = text.Object().AddComponent<SliderValueText>();
	valueText.SetSlider(&slider);
	// One decimal place. 0.25 lies halfway between 0.2 and 0.3 and goes to the even digit 2; 0.35
	// goes to 0.4, as 4 is even.
	valueText.SetRound(1);
	text.Object().SetActive(true);
	app.Step();
	for (const auto& [value, shown] :
	     std::vector<std::pair<float, const char*>>{{0.25f, "0.2"}, {0.35f, "0.4"}, {0.5f, "0.5"}})
	{
		slider.SetValue(value);
		EXPECT_EQ(text.GetText(), shown) << value;
	}
	platform::core::EngineObject::DestroyNow(text.Object());
	slider.SetValue(0.9f);
	// Three changes in the loop and one after the widget was destroyed make four calls.
	EXPECT_EQ(otherCalls, 4) << "destroying it leaves the other listeners";
}

TEST_F(GameWidgetsTest, IconedLabelCountsLinearlyToItsEnd)
{
	Text& text = Label("Count");
	GUIIconedLabel& label = text.Object().AddComponent<GUIIconedLabel>();
	label.SetParts(nullptr, &text);
	// Start and end are equal, so there is no distance to count. The 70 frames run past the 1 s
	// duration to catch a wrong value both during the count and at its end.
	label.AnimateCount(5, 5, 1.0f);
	std::vector<std::string> shown{text.GetText()};
	for (int frame = 0; frame < 70; ++frame)
	{
		app.Step();
		shown.push_back(text.GetText());
	}
	EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](const std::string& s) { return s == "5"; }));

	label.AnimateCount(0, 100, 1.0f);
	EXPECT_EQ(text.GetText(), "0") << "the first frame shows the start";
	app.StepFor(0.5);
	// A linear count from 0 to 100 is near 50 after half of its second; the bounds from 30 to 70
	// leave room for frame timing.
	const int middle = std::stoi(text.GetText());
	EXPECT_GT(middle, 30);
	EXPECT_LT(middle, 70);
	app.StepFor(0.6);
	EXPECT_EQ(text.GetText(), "100");
}

TEST_F(GameWidgetsTest, PressFeedbackShrinksOnlyWhileInteractable)
{
	platform::ui::RectTransform& rect = Child(root, "Button", {100, 100});
	auto& press = rect.Object().AddComponent<PointerAnimations>();
	platform::ui::PointerEventData data;
	// The handlers are called directly, so this test needs no event system and no hit on the
	// button.
	press.OnPointerDown(data);
	app.StepFor(0.2);
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 0.95f);
	// The shrink applies to the plane of the button; depth keeps its scale of 1.
	EXPECT_FLOAT_EQ(rect.LocalScale().z, 1.0f);
	press.OnPointerUp(data); // also when the press ends outside the button
	app.StepFor(0.2);
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f);
	// Switched off while the button is at rest, so any later change of scale would come from the
	// ignored press.
	press.Interactable = false;
	press.OnPointerDown(data);
	app.StepFor(0.2);
	EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.0f) << "not interactable: no shrink";
}

/// A badge counting what the test says.
class CountingCrumb final : public Crumb
{
public:
	// Hands the count to the base class, which updates the objects, the number and the layout
	// element.
	void ShowCrumbs() override { DoShowCrumbs(count); }
	int count = 0;
};

TEST_F(GameWidgetsTest, CrumbsShowTheirCountAndTakeNoRoomWithoutNews)
{
	platform::ui::RectTransform& rect = Child(root, "Badge", {20, 20});
	platform::core::SceneObject& dot = Child(rect, "Dot", {10, 10}).Object();
	Text& count = Label("Count");
	auto& element = rect.Object().AddComponent<platform::ui::LayoutElement>();
	auto& crumb = rect.Object().AddComponent<CountingCrumb>();
	crumb.SetCrumbObjects({&dot});
	crumb.SetCrumbsCount(&count);
	crumb.SetLayoutElement(&element);
	crumb.count = 3;
	crumb.ShowCrumbs();
	EXPECT_TRUE(dot.ActiveSelf());
	EXPECT_EQ(count.GetText(), "3");
	EXPECT_FALSE(element.IgnoreLayout());
	// With nothing to report the badge hides its dot and also asks the layout to ignore it, since
	// a hidden dot alone would still leave a gap.
	crumb.count = 0;
	crumb.ShowCrumbs();
	EXPECT_FALSE(dot.ActiveSelf());
	EXPECT_TRUE(element.IgnoreLayout());
}

TEST_F(GameWidgetsTest, ShakePulsesColoursOneAfterAnotherAndRestartsOnEnable)
{
	platform::ui::RectTransform& rect = Child(root, "Shake", {10, 10});
	Text& a = Label("A");
	Text& b = Label("B");
	// The effect is built from the targets on activation, so they must be set while the object is
	// inactive.
	rect.Object().SetActive(false);
	auto& shake = rect.Object().AddComponent<UIShake>();
	shake.SetTargets({&a, &b});
	rect.Object().SetActive(true);
	// Kept across the restart to check that the old effect was stopped and a new one took its
	// place.
	const auto first = shake.Effect();
	ASSERT_NE(first, nullptr);
	EXPECT_NEAR(first->FullDuration(), 1.2, 1e-6) << "two colour pulses of 0.6 s one after another";
	// Half of the first 0.6 s pulse, when the tint is clearly visible; the second target's pulse
	// does not begin until 0.6 s.
	app.StepFor(0.3);
	EXPECT_NE(a.GetColor(), platform::math::Color::White()) << "the first target is red-tinted";
	EXPECT_EQ(b.GetColor(), platform::math::Color::White()) << "the second waits its turn";
	EXPECT_GT(b.GetTransform().LocalScale().x, 1.0f - 1e-6f) << "scale pulses start together";
	rect.Object().SetActive(false);
	rect.Object().SetActive(true);
	EXPECT_FALSE(first->IsActive()) << "the previous effect was stopped";
	EXPECT_NE(shake.Effect(), first);
}

TEST_F(GameWidgetsTest, RotatorsTurnAtTheirSpeedsAndTheModelWaitsAfterActivationAndTouch)
{
	platform::ui::RectTransform& rect = Child(root, "Spinner", {10, 10});
	auto& spinner = rect.Object().AddComponent<RectTransformRotator>();
	spinner.SetTarget(&rect);
	spinner.SetClockwise(false);
	// One step of 0.25 s at 60 degrees per second turns 15 degrees, and -15 reads as 360 - 15 =
	// 345.
	app.Step(0.25);
	EXPECT_NEAR(rect.LocalEulerAngles().z, 345.0f, 0.01f) << "-60 degrees per second about z";

	platform::core::SceneObject& model = platform::core::SceneObject::Create("Model");
	// Inactive until configured, because the waiting time counts from activation.
	model.SetActive(false);
	auto& controller = model.AddComponent<ModelRotationController>();
	controller.SetRotationRoot(&model.GetTransform());
	controller.SetRotateSpeed({0, 90, 0});
	controller.SetStartDelays(1.0f, 2.0f);
	model.SetActive(true);
	app.StepFor(1.9);
	EXPECT_NEAR(model.GetTransform().LocalEulerAngles().y, 0.0f, 1e-3f) << "still within 2 s of being enabled";
	// The total is now 2.4 s, about 0.4 s past the 2 s wait. At 90 degrees per second that is
	// roughly 36 degrees, well over the 10 asked for.
	app.StepFor(0.5);
	const float turned = model.GetTransform().LocalEulerAngles().y;
	EXPECT_GT(turned, 10.0f);
	// A touch that adds no rotation of its own, so any further change would come from the idle
	// turning. Without the pause the next 0.8 s would add about 72 degrees.
	controller.Rotate({0, 0, 0});
	app.StepFor(0.8);
	EXPECT_NEAR(model.GetTransform().LocalEulerAngles().y, turned, 1.0f) << "a touch pauses the idle turning";
}

TEST_F(GameWidgetsTest, UserTextIsShownLiterallyAndSpriteTagsAreQuoted)
{
	EXPECT_EQ(OlvernLib::UI::RichTextUtils::WrapInlineSprite("soft"), "<sprite name=\"soft\">");
	Text& name = Label("Nickname");
	// On a label that parses markup and on one that does not, the text shows as typed.
	for (const bool richText : {true, false})
	{
		name.SetRichText(richText);
		// The input holds tags that would change the size and insert a sprite if they were parsed;
		// it must come back as one text span with the same characters.
		OlvernLib::UI::RichTextUtils::SetUserText(name, "<size=999><sprite name=soft>Bob");
		const std::vector<platform::ui::TextSpan> spans = name.Spans();
		ASSERT_EQ(spans.size(), 1u) << "one literal run, no markup; rich text " << richText;
		EXPECT_EQ(spans[0].SpanKind, platform::ui::TextSpan::Kind::Text);
		EXPECT_EQ(spans[0].Value, "<size=999><sprite name=soft>Bob") << "rich text " << richText;
	}
}

} // namespace
} // namespace Zarnok::UI

namespace Zarnok::UI
{
namespace
{

TEST_F(GameWidgetsTest, SlotDisplaySwitchesLayoutsAndReportsClicks)
{
	platform::core::SceneObject& empty = Child(root, "Empty", {1, 1}).Object();
	platform::core::SceneObject& filled = Child(root, "Filled", {1, 1}).Object();
	Text& name = Label("Name");
	Text& slot = Label("Slot");
	auto& display = Child(root, "Display", {10, 10}).Object().AddComponent<EquipmentSlotDisplay>();
	// The first list is shown for an empty slot and the second for a filled one; SetState takes
	// true for empty.
	display.SetLayouts({&empty}, {&filled});
	display.SetParts(nullptr, &name, &slot);
	display.SetState(true);
	EXPECT_TRUE(empty.ActiveSelf());
	EXPECT_FALSE(filled.ActiveSelf());
	display.SetState(false);
	EXPECT_FALSE(empty.ActiveSelf());
	EXPECT_TRUE(filled.ActiveSelf());
	display.SetName("AK-47");
	display.SetSlotType("Weapon");
	EXPECT_EQ(name.GetText(), "AK-47");
	EXPECT_EQ(slot.GetText(), "Weapon");
	EquipmentSlotDisplay* clicked = nullptr;
	// The event passes the display that was clicked, so one listener can serve several slots and
	// tell them apart.
	display.onClick.AddCallable([&](EquipmentSlotDisplay& source) { clicked = &source; });
	platform::ui::PointerEventData data;
	display.OnPointerClick(data);
	EXPECT_EQ(clicked, &display);
}

TEST_F(GameWidgetsTest, ToggleDisplayTintsItsImagesByState)
{
	auto& first = Child(root, "A", {1, 1}).Object().AddComponent<platform::ui::Image>();
	auto& second = Child(root, "B", {1, 1}).Object().AddComponent<platform::ui::Image>();
	auto& display = Child(root, "Toggle", {1, 1}).Object().AddComponent<MetaSettingsToggleDisplay>();
	display.SetGrayscalers({&first, &second});
	// The first colour is for the on state and the second for off. The checks read a different
	// image for each state, so both images have to be reached.
	display.SetColors({platform::math::Color::Green(), platform::math::Color::Gray()});
	display.SetState(true);
	EXPECT_EQ(second.GetColor(), platform::math::Color::Green());
	display.SetState(false);
	EXPECT_EQ(first.GetColor(), platform::math::Color::Gray());
}

TEST_F(GameWidgetsTest, ClickSoundsPlayOnlyWhileInteractable)
{
	platform::audio::AudioSystem audio(std::make_unique<platform::audio::RecordingAudioBackend>(), 1);
	auto& sounds = Child(root, "Button", {1, 1}).Object().AddComponent<PointerSounds>();
	sounds.soundId = "ui_click";
	platform::ui::PointerEventData data;
	// Captures the log because the requested sound is unknown here: the error message is the sign
	// that a click reached the audio layer, and its absence the sign that the click was ignored.
	platform::core::LogCapture logs;
	sounds.interactable = false;
	sounds.OnPointerClick(data);
	EXPECT_EQ(logs.Count(platform::core::LogLevel::Error), 0u) << "not interactable: nothing asked of the audio layer";
	sounds.interactable = true;
	sounds.OnPointerClick(data);
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "unknown sound group \"ui_click\""))
		<< "the click asked the audio layer for its sound (unknown here)";
}

} // namespace
} // namespace Zarnok::UI
