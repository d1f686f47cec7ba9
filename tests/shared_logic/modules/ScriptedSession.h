#pragma once

#include "shared_logic/engine/Command.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/game/GameLogicCore.h"

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A scripted player session on the shipped design data: one step per dispatchable command (with the facade
/// commands that make it succeed), and a session of several days that runs every step. Shared by the tests and the
/// benchmark.
namespace SessionScript
{

namespace M = TavrikLib::SharedLogic::Modules;
using TavrikLib::SharedLogic::SharedLogicCore;
using TavrikLib::SharedLogicBase::Command;

/// 2026-01-01 08:00 UTC in 100 ns ticks: the time of the first scripted command.
inline constexpr int64_t StartTicks = 639028512000000000;
inline constexpr int64_t SecondTicks = 10'000'000;
inline constexpr int64_t MinuteTicks = 60 * SecondTicks;
inline constexpr int64_t DayTicks = 24 * 60 * MinuteTicks;

/// The definitions in `<sourceRoot>/data/Definitions`. Throws what the loader throws (missing folder, bad rows).
Zarnok::Definitions LoadShippedDefinitions(const std::filesystem::path& sourceRoot);
/// A copy of the catalogue with its lookups rebuilt (a core takes its own catalogue).
Zarnok::Definitions CopyOf(const Zarnok::Definitions& defs);
/// A fresh copy of the shipped definitions below ZARNOK_SOURCE_DIR (the working directory when unset), which are
/// read once per process.
Zarnok::Definitions ShippedDefinitions();

/// A new profile whose player id is the fixed bytes 5a 41 52 4e 00 01 .. 0b (the random seed follows from it).
S::UserProfile ScriptProfile();

/// Executes each facade command on the core as the client's processor does (the command, then on success the
/// module events and the ordered actions) and records it as sent. Every command is stamped Timestamp, which then
/// moves on by one second. Whatever the core throws reaches the facade caller; the command stays recorded.
class RecordingExecutor final : public SharedLogicCommand::ICommandExecutor
{
public:
	explicit RecordingExecutor(TavrikLib::SharedLogicBase::ISharedLogic& core) : logic(core) {}

	std::any ExecuteCommand(std::vector<uint8_t> commandData) override;

	/// 100 ns ticks the next command is stamped with.
	int64_t Timestamp = StartTicks;
	/// The executed commands in order.
	std::vector<Command> Commands;

private:
	TavrikLib::SharedLogicBase::ISharedLogic& logic;
};

/// The game's core over a profile, with the facade wired to its recording executor until destruction (one at a
/// time per process).
class ScriptedCore
{
public:
	/// `allowDevelopment` as the build's engine options would set it. Throws what the core's constructor throws.
	ScriptedCore(S::UserProfile profile, Zarnok::Definitions defs, bool allowDevelopment);
	~ScriptedCore();
	ScriptedCore(const ScriptedCore&) = delete;
	ScriptedCore& operator=(const ScriptedCore&) = delete;

	template <class T>
	T& Module()
	{
		return *core.GetModule<T>();
	}
	/// The time the next command is stamped with.
	int64_t Now() const { return executor.Timestamp; }

	SharedLogicCore core;
	RecordingExecutor executor;
};

/// (module name, state bytes) of every module in module order; the profile header (serial number) is left out, since
/// a refused command still uses a serial.
std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> ModuleStates(SharedLogicCore& core);

/// The allocated id of the newest owned equipment or weapon module of the definition. Throws std::logic_error when
/// none is owned.
std::string NewestOwned(ScriptedCore& session, const std::string& defId);

/// One dispatchable command and what it needs.
struct CommandStep
{
	/// The command record's name ("EquipmentModule_SellItem").
	std::string_view RecordName;
	/// True for a development command and for one that acts only in debug mode.
	bool NeedsDebugCore = false;
	/// Facade commands that make Run succeed on a new profile and later in a session; empty when none are needed.
	std::function<void(ScriptedCore&)> Setup;
	/// Issues the command once, with arguments read from the core where they depend on its state. Throws
	/// std::logic_error when the state offers nothing to act on (a script fault).
	std::function<void(ScriptedCore&)> Run;
};

/// One step per row of the command list, in list order.
const std::vector<CommandStep>& CommandSteps();

/// Runs every step (setup, then the command) once per day for `days` days on a core that allows development
/// commands; each day starts at 08:00 UTC one day after the previous one.
void RunSession(ScriptedCore& session, int32_t days);

} // namespace SessionScript
