#pragma once

#include "platform/services/IAdNetwork.h"

#include <deque>
#include <string>
#include <vector>

namespace platform::services
{

/// The desktop network: there is none. Initialises (so the game's flow runs) and never loads an ad.
class NoAdNetwork final : public IAdNetwork
{
public:
	std::string_view Label() const override { return "no ad network"; }
	bool Initialize() override { return true; }
	std::optional<std::string> Load(std::string_view unitId) override;
	AdShowOutcome Show() override;
};

/// Developer option: serves simulated ads, labelled as such in every log line, that load at once and reward
/// Amount of Type when shown. Never on by default.
class SimulatedAdNetwork final : public IAdNetwork
{
public:
	std::string_view Label() const override { return "SIMULATED ADS (developer option, not a real ad)"; }
	bool Initialize() override { return true; }
	std::optional<std::string> Load(std::string_view unitId) override;
	AdShowOutcome Show() override;
};

/// Test fake: answers from scripts queued by the test, in order. With an empty script, loads fail with "no
/// scripted load" and shows fail to open with "no scripted show". Records the unit ids loaded.
class ScriptedAdNetwork final : public IAdNetwork
{
public:
	std::string_view Label() const override { return "scripted test network"; }
	bool Initialize() override { return initializeResult; }
	std::optional<std::string> Load(std::string_view unitId) override;
	AdShowOutcome Show() override;

	void SetInitializeResult(bool value) { initializeResult = value; }
	/// Queues the answer of one load: none for success, else its error.
	void QueueLoad(std::optional<std::string> error) { loads.push_back(std::move(error)); }
	/// Queues the outcome of one show.
	void QueueShow(AdShowOutcome outcome) { shows.push_back(std::move(outcome)); }
	const std::vector<std::string>& LoadedUnits() const { return loadedUnits; }

private:
	bool initializeResult = true;
	std::deque<std::optional<std::string>> loads;
	std::deque<AdShowOutcome> shows;
	std::vector<std::string> loadedUnits;
};

} // namespace platform::services
