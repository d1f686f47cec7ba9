/*
 * Checks that settings are stored in the current preferences and announced on the signal bus, and
 * that defaults are written on the first run only. Constructing a settings manager with a defaults
 * writer stores the defaults and a marker key; a later run that finds the marker leaves the stored
 * values alone. The preferences are a process-wide current instance, so the fixture installs one
 * before a manager is built and replaces it to imitate a restart.
 */
#include "match/combat/SettingsManager.h"

#include "match/combat/CombatServices.h"
#include "match/combat/DefaultSettingsSetter.h"
#include "platform/core/Preferences.h"
#include "shell/core/Container.h"
#include "shell/core/SignalBus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Zarnok;
using platform::core::Preferences;

/// A file-backed preferences store in a fresh temporary directory, installed as the current one; and a bus whose
/// float and bool setting signals are recorded as "<setting>=<value>".
class SettingsManagerTest : public testing::Test
{
protected:
	SettingsManagerTest()
	{
		// The directory is named after the running test so that tests do not share a file. It is
		// emptied first because a failed run leaves its directory behind.
		directory = std::filesystem::temp_directory_path() /
		            ("zarnok-settings-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
		std::filesystem::remove_all(directory);
		std::filesystem::create_directories(directory);
		StartRun();
		bus->Subscribe<SettingChangedSignal<float>>(
			[this](const SettingChangedSignal<float>& signal) {
				heard.push_back(platform::runtime::EnumToString(signal.SettingType) + "=" +
			                    std::to_string(signal.Value));
			},
			this);
		bus->Subscribe<SettingChangedSignal<bool>>(
			[this](const SettingChangedSignal<bool>& signal) {
				heard.push_back(platform::runtime::EnumToString(signal.SettingType) +
			                    (signal.Value ? "=true" : "=false"));
			},
			this);
	}
	// The current store is dropped before its directory is deleted. After a failure the directory
	// stays, so the preferences file can be inspected.
	~SettingsManagerTest() override
	{
		Preferences::SetCurrent(nullptr);
		if (!HasFailure())
		{
			std::filesystem::remove_all(directory);
		}
	}

	/// A new process: the preferences read back from the file.
	void StartRun() { Preferences::SetCurrent(std::make_unique<Preferences>(directory / "prefs.json")); }

	std::filesystem::path directory;
	std::shared_ptr<Kuv::SignalBus::SignalBus> bus = std::make_shared<Kuv::SignalBus::SignalBus>();
	std::vector<std::string> heard;
};

TEST_F(SettingsManagerTest, FirstRunWritesTheDefaultsOnceAcrossRuns)
{
	{
		// The inner scope ends this manager's life before StartRun replaces the preferences it
		// worked on.
		SettingsManager settings(bus, std::make_shared<DefaultSettingsSetter>());
		EXPECT_FLOAT_EQ(settings.GetSetting<float>(SettingType::SpreadDebugCof), 1.0f);
		EXPECT_FLOAT_EQ(settings.GetSetting<float>(SettingType::TurnToMoveDirDelay), 0.7f);
		EXPECT_FLOAT_EQ(settings.GetSetting<float>(SettingType::TurnToMoveDirAfterSnapDelay), 2.0f);
		EXPECT_EQ(Preferences::Current().GetInt("DefaultSettingsSet", 0), 1);
		EXPECT_FALSE(settings.HasSetting(SettingType::AimAssistDebug));
		// Nothing was written for this setting, so the read falls back to 0.
		EXPECT_EQ(settings.GetSetting<int>(SettingType::SelectedCameraPreset), 0);
		EXPECT_EQ(heard, (std::vector<std::string>{"SpreadDebugCof=1.000000", "TurnToMoveDirDelay=0.700000",
		                                           "TurnToMoveDirAfterSnapDelay=2.000000"}));
		settings.SetSetting<float>(SettingType::TurnToMoveDirDelay, 0.3f);
		EXPECT_TRUE(settings.SaveSettings());
		settings.SetSetting<float>(SettingType::SpreadDebugCof, 9.0f); // not saved: lost with the run
	}
	// The first run's announcements are cleared so that the empty check at the end covers the
	// second run alone.
	heard.clear();
	StartRun();
	SettingsManager settings(bus, std::make_shared<DefaultSettingsSetter>());
	// The saved 0.3 survives, where a second writing of the defaults would have put back 0.7. The
	// spread returns to 1.0 because the 9.0 was set after the save.
	EXPECT_FLOAT_EQ(settings.GetSetting<float>(SettingType::TurnToMoveDirDelay), 0.3f);
	EXPECT_FLOAT_EQ(settings.GetSetting<float>(SettingType::SpreadDebugCof), 1.0f);
	EXPECT_TRUE(heard.empty());
}

TEST_F(SettingsManagerTest, ValuesAreStoredByTypeAndAnnouncedAtOnce)
{
	SettingsManager settings(bus, nullptr);
	EXPECT_FALSE(settings.HasSetting(SettingType::SpreadDebugCof)); // no first-run writer: nothing written
	EXPECT_FALSE(Preferences::Current().HasKey("DefaultSettingsSet"));

	std::vector<bool> seenInSignal;
	// The handler reads the setting back while the signal is being delivered, which proves that
	// the value is stored before it is announced.
	bus->Subscribe<SettingChangedSignal<bool>>(
		[&](const SettingChangedSignal<bool>&)
		{ seenInSignal.push_back(settings.GetSetting<bool>(SettingType::AimAssistDebug)); },
		&seenInSignal);
	settings.SetSetting<bool>(SettingType::AimAssistDebug, true);
	EXPECT_EQ(Preferences::Current().GetInt("AimAssistDebug", -1), 1);
	EXPECT_TRUE(settings.GetSetting<bool>(SettingType::AimAssistDebug));
	EXPECT_EQ(seenInSignal, (std::vector<bool>{true}));
	settings.SetSetting<bool>(SettingType::AimAssistDebug, false);
	EXPECT_EQ(Preferences::Current().GetInt("AimAssistDebug", -1), 0);
	// A bool is kept as the int 1 or 0, and a stored 2 reads as false, so it is not a plain
	// nonzero test.
	Preferences::Current().SetInt("AimAssistDebug", 2);
	EXPECT_FALSE(settings.GetSetting<bool>(SettingType::AimAssistDebug));

	int presetSignals = 0;
	// Signals are separate per value type: the fixture records only float and bool, so the int and
	// string changes below never show up in its list.
	bus->Subscribe<SettingChangedSignal<int>>(
		[&](const SettingChangedSignal<int>& signal)
		{ presetSignals += signal.SettingType == SettingType::SelectedCameraPreset; },
		&presetSignals);
	settings.SetSetting<int>(SettingType::SelectedCameraPreset, 3);
	EXPECT_EQ(settings.GetSetting<int>(SettingType::SelectedCameraPreset), 3);
	EXPECT_EQ(presetSignals, 1);
	EXPECT_FLOAT_EQ(settings.GetSetting<float>(SettingType::SelectedCameraPreset), 0.0f); // stored as an int

	settings.SetSetting<std::string>(SettingType::AimAssistDebugIntensity, "high");
	EXPECT_EQ(settings.GetSetting<std::string>(SettingType::AimAssistDebugIntensity), "high");
	EXPECT_EQ(heard, (std::vector<std::string>{"AimAssistDebug=true", "AimAssistDebug=false"}));
	EXPECT_EQ(Preferences::Current().SaveCount(), 0u); // writes stay in memory until SaveSettings
}

TEST_F(SettingsManagerTest, StartUpRegistersTheSettingsServices)
{
	DependencyInjectionCore::Container container;
	// The container is told not to fail on resolve errors, which leaves the null checks below to
	// catch a missing service.
	container.IgnoreResolveErrors = true;
	container.RegisterInstance<Kuv::SignalBus::SignalBus>(bus);
	CombatServices::RegisterSettings(container);
	ASSERT_NE(container.Resolve<IDefaultSettingsSetter>(), nullptr);
	const std::shared_ptr<ISettingsManager> settings = container.Resolve<ISettingsManager>();
	ASSERT_NE(settings, nullptr);
	EXPECT_FLOAT_EQ(settings->GetSetting<float>(SettingType::TurnToMoveDirAfterSnapDelay), 2.0f);
	// One announcement for each of the three defaults, and a single save for the whole first run.
	EXPECT_EQ(heard.size(), 3u);
	EXPECT_EQ(Preferences::Current().SaveCount(), 1u);

	DependencyInjectionCore::Container withoutBus;
	// Ignoring resolve errors does not hide a missing bus: registration itself asserts.
	withoutBus.IgnoreResolveErrors = true;
	EXPECT_THROW(CombatServices::RegisterSettings(withoutBus), D::AssertionFailedException);
}

} // namespace
