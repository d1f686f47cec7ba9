#pragma once

#include "platform/core/Component.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Log.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::core::testing
{

/// Ordered record of callbacks, as "<name>.<callback>".
struct CallLog
{
	std::vector<std::string> Entries;

	void Add(std::string entry) { Entries.push_back(std::move(entry)); }
	/// The entries recorded since the last call, then forgets them.
	std::vector<std::string> Take() { return std::exchange(Entries, {}); }
};

/// Records every lifecycle callback except fixed updates (whose count depends on the frame lengths) into a log.
class Recorder : public Component
{
public:
	Recorder(CallLog& callLog, std::string recorderName) : log(callLog), name(std::move(recorderName)) {}

	const std::string& RecorderName() const { return name; }

protected:
	void Awake() override { log.Add(name + ".Awake"); }
	void OnEnable() override { log.Add(name + ".OnEnable"); }
	void Start() override { log.Add(name + ".Start"); }
	void Update() override { log.Add(name + ".Update"); }
	void LateUpdate() override { log.Add(name + ".LateUpdate"); }
	void OnDisable() override { log.Add(name + ".OnDisable"); }
	void OnDestroy() override { log.Add(name + ".OnDestroy"); }
	void OnApplicationPause(bool paused) override { log.Add(name + ".OnApplicationPause(" + Flag(paused) + ")"); }
	void OnApplicationFocus(bool focused) override { log.Add(name + ".OnApplicationFocus(" + Flag(focused) + ")"); }
	void OnApplicationQuit() override { log.Add(name + ".OnApplicationQuit"); }

	CallLog& log;
	std::string name;

private:
	static std::string Flag(bool value) { return value ? "true" : "false"; }
};

/// A Recorder that records fixed updates too.
class FixedRecorder : public Recorder
{
public:
	using Recorder::Recorder;

protected:
	void FixedUpdate() override { log.Add(name + ".FixedUpdate"); }
};

/// A fresh headless engine per test, with the console log silenced and every log line captured.
class CoreTest : public ::testing::Test
{
protected:
	CoreTest() { Log::SetConsoleEnabled(false); }
	~CoreTest() override { Log::SetConsoleEnabled(true); }

	// Declared before the app: both still record while the app tears its objects down.
	LogCapture logs;
	CallLog log;
	HeadlessApp app;
};

} // namespace platform::core::testing
