/*
 * Measures loading spans through handles against a clock passed in by the test, so durations are
 * exact and nothing waits. Spans may overlap, and each one ends up in the completed list when its
 * handle is stopped.
 */
#include "platform/services/LoadingTelemetry.h"

#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

namespace platform::services
{
namespace
{

TEST(LoadingTelemetry, CallsBeforeStartAreNoOpsWithOneWarning)
{
	core::LogCapture capture;
	LoadingTelemetry telemetry([] { return 0.0; });
	EXPECT_FALSE(telemetry.StartLoadingGroup("meta", "Boot").IsValid());
	EXPECT_FALSE(telemetry.StartLoadingTime("meta", "Meta").IsValid());
	EXPECT_FALSE(telemetry.Stop(TelemetryHandle{1}));
	EXPECT_FALSE(telemetry.NotifyUpload());
	// Four calls were ignored but just one warning is logged, so forgetting Start does not flood
	// the log.
	EXPECT_EQ(capture.Count(core::LogLevel::Warning), 1u);
	EXPECT_EQ(telemetry.OpenCount(), 0u);
}

TEST(LoadingTelemetry, EachHandleMeasuresItsOwnSpan)
{
	double now = 10.0;
	core::LogCapture capture;
	LoadingTelemetry telemetry([&now] { return now; });
	EXPECT_EQ(telemetry.Start(0), 0);
	const TelemetryHandle gameplay = telemetry.StartLoadingTime("Gameplay", "Gameplay");
	now = 12.0;
	// A failure callback starts the next switch before the first routine stops its handle.
	const TelemetryHandle meta = telemetry.StartLoadingTime("Meta", "Meta");
	EXPECT_NE(gameplay, meta);
	// Gameplay runs from 10.0 to 12.5, which is 2.5 seconds, and Meta from 12.0 to 14.0, which is
	// 2.0. Starting Meta must not end or restart Gameplay.
	now = 12.5;
	EXPECT_TRUE(telemetry.Stop(gameplay));
	now = 14.0;
	EXPECT_TRUE(telemetry.Stop(meta));
	// A handle works once; stopping it again returns false, logs a warning and adds no entry.
	EXPECT_FALSE(telemetry.Stop(meta));
	ASSERT_EQ(telemetry.Completed().size(), 2u);
	EXPECT_EQ(telemetry.Completed()[0].Annotation, "Gameplay");
	EXPECT_DOUBLE_EQ(telemetry.Completed()[0].Seconds, 2.5);
	EXPECT_DOUBLE_EQ(telemetry.Completed()[1].Seconds, 2.0);
	EXPECT_TRUE(capture.Contains(core::LogLevel::Info, "loading time 'Gameplay' (Gameplay): 2.500 s"));
	EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "is not running"));
}

TEST(LoadingTelemetry, GroupsAndRecordingsOverlap)
{
	double now = 0.0;
	LoadingTelemetry telemetry([&now] { return now; });
	telemetry.Start(0);
	const TelemetryHandle group = telemetry.StartLoadingGroup("first", "Boot");
	const TelemetryHandle scene = telemetry.StartLoadingTime("first", "Initial");
	EXPECT_EQ(telemetry.OpenCount(), 2u);
	now = 1.0;
	telemetry.Stop(scene);
	now = 3.0;
	telemetry.Stop(group);
	ASSERT_EQ(telemetry.Completed().size(), 2u);
	// The list follows the order of stopping. The scene ended at 1.0 and the group at 3.0, so the
	// group comes second although it started first.
	EXPECT_EQ(telemetry.Completed()[1].Kind, TelemetryKind::LoadingGroup);
	EXPECT_DOUBLE_EQ(telemetry.Completed()[1].Seconds, 3.0);
	// A default handle refers to no span, so stopping it fails.
	EXPECT_FALSE(telemetry.Stop(TelemetryHandle{}));
}

} // namespace
} // namespace platform::services
