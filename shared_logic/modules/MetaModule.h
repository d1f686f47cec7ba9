#pragma once

#include "shared_logic/engine/SharedLogicModule.h"

#include <cstdint>

namespace Zarnok
{
class Definitions;
}

namespace TavrikLib::SharedLogic::Modules
{

/// Wire: [nil, DisassembleAttempts]; a new state is 92 c0 00.
struct MetaModuleState
{
	/// Maximum-yield disassemblies made, free and paid; never below 0.
	int32_t DisassembleAttempts = 0;
};
ZARNOK_WIRE_RECORD(MetaModuleState, ZARNOK_WIRE_KEY(1, DisassembleAttempts));

/// Counts the maximum-yield disassemblies: the first MaxFreeDisassembleAttempts of a profile are free.
///
/// Debug mode is the engine's IsDebug (its EngineOptions), never the process-wide switch, so a client and the
/// backend that builds its engine with the client's editor flag change the counter alike.
class MetaModule : public SharedLogicBase::SharedLogicModule<MetaModuleState>
{
public:
	static constexpr int32_t MaxFreeDisassembleAttempts = 2;

	explicit MetaModule(SharedLogicBase::ModuleContext& context);

	/// Command: one attempt more (the counter stops at the 32-bit maximum).
	void IncreaseDisassembleAttempts();
	/// Command: one attempt less, in debug mode only and never below 0; a release run changes nothing, since
	/// lowering the counter would hand out free paid attempts.
	void DecreaseDisassembleAttempts();
	/// Command: as IncreaseDisassembleAttempts, in debug mode only.
	void DebugIncreaseDisassembleAttempts();
	/// Command: as DecreaseDisassembleAttempts.
	void DebugDecreaseDisassembleAttempts();
	/// Command: the counter back to 0, in debug mode only.
	void DebugWipeDisassembleAttempts();

	/// Whether the next maximum-yield disassembly is free.
	bool HasFreeDisassembleAttempts() const { return State.DisassembleAttempts < MaxFreeDisassembleAttempts; }
	/// MaxFreeDisassembleAttempts - attempts made; negative once paid attempts were made.
	int32_t FreeDisassembleAttemptsLeft() const { return MaxFreeDisassembleAttempts - State.DisassembleAttempts; }
	/// The hard-currency price of a paid maximum-yield disassembly (CommonSettings::DisassemblePrice_Hard).
	int32_t GetDisassembleAttemptPrice() const;

private:
	const Zarnok::Definitions& defs;
};

} // namespace TavrikLib::SharedLogic::Modules
