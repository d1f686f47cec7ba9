/*
 * Checks that scene-switch telemetry records nothing before Start and then times each switch by
 * its own handles. The time source is the plain variable now, which a test sets before starting
 * and stopping a recording. A start hands back a group and an event handle, and the same pair has
 * to be passed to the stop.
 */
#include "shell/app_services/LoadingTelemetryManager.h"

#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using platform::services::LoadingTelemetry;
using platform::services::TelemetryKind;
using platform::services::TelemetryRecord;

class LoadingTelemetryManagerTest : public ::testing::Test
{
protected:
	// Declared first because telemetry reads it through its function, and manager in turn refers
	// to telemetry.
	double now = 0.0;
	LoadingTelemetry telemetry{[this] { return now; }};
	Zarnok::LoadingTelemetryManager manager{telemetry};
};

TEST_F(LoadingTelemetryManagerTest, NothingIsRecordedUntilStarted)
{
	const Zarnok::SceneLoadingRecording early = manager.StartRecordingSceneSwitch(1);
	EXPECT_FALSE(early.Group.IsValid());
	EXPECT_FALSE(early.Event.IsValid());
	// Stopping with invalid handles is allowed, so a caller need not ask whether telemetry was
	// started.
	manager.StopRecordingSceneSwitch(early);

	platform::core::LogCapture log;
	manager.Start();
	manager.Start();
	EXPECT_TRUE(manager.IsStarted());
	std::size_t startLines = 0;
	for (const platform::core::LogMessage& message : log.Messages())
	{
		startLines += message.Message == "Loading telemetry started: Success" ? 1 : 0;
	}
	EXPECT_EQ(startLines, 1u) << "a second Start does nothing";

	const Zarnok::SceneLoadingRecording recording = manager.StartRecordingSceneSwitch(1);
	EXPECT_TRUE(recording.Group.IsValid());
	EXPECT_TRUE(recording.Event.IsValid());
	EXPECT_TRUE(telemetry.Completed().empty());
}

TEST_F(LoadingTelemetryManagerTest, OverlappingSwitchesKeepTheirOwnHandles)
{
	manager.Start();
	// A gameplay load that fails starts the switch back to the meta scene before its own routine stops.
	now = 10.0;
	const Zarnok::SceneLoadingRecording gameplay = manager.StartRecordingSceneSwitch(2);
	now = 14.0;
	const Zarnok::SceneLoadingRecording meta = manager.StartRecordingSceneSwitch(1);
	now = 15.0;
	manager.StopRecordingSceneSwitch(gameplay);
	// Two switches opened four records; stopping the first closes its event and group and leaves
	// two.
	EXPECT_EQ(telemetry.OpenCount(), 2u) << "the meta switch is still being measured";
	now = 18.5;
	manager.StopRecordingSceneSwitch(meta);
	EXPECT_EQ(telemetry.OpenCount(), 0u);

	const std::vector<TelemetryRecord>& records = telemetry.Completed();
	ASSERT_EQ(records.size(), 4u);
	const auto expect = [&](std::size_t index, TelemetryKind kind, const char* annotation, double seconds)
	{
		EXPECT_EQ(records[index].Kind, kind) << index;
		EXPECT_EQ(records[index].Annotation, annotation) << index;
		EXPECT_DOUBLE_EQ(records[index].Seconds, seconds) << index;
	};
	// The annotation is one above the scene passed in, so 2 gives "scene=3". Gameplay runs 15 - 10
	// = 5 s and meta 18.5 - 14 = 4.5 s; an event completes before its group.
	expect(0, TelemetryKind::LoadingTime, "scene=3", 5.0);
	expect(1, TelemetryKind::LoadingGroup, "", 5.0);
	expect(2, TelemetryKind::LoadingTime, "scene=2", 4.5);
	expect(3, TelemetryKind::LoadingGroup, "", 4.5);
	EXPECT_EQ(records[0].Metadata, Zarnok::LoadingTelemetryManager::SceneLoadingMetadata);
	EXPECT_EQ(records[1].Metadata, Zarnok::LoadingTelemetryManager::LoadingMetadata);
}

} // namespace
