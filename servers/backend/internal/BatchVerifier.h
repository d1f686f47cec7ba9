#pragma once

#include "backend/protocol/BackendEnums.h"
#include "platform/runtime/Ticks.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/ISharedLogic.h"

#include <cstdint>
#include <span>
#include <string>

namespace servers::backend::internal
{

/// What a batch is checked against besides the player's core.
struct BatchLimits
{
	/// The server's clock now.
	platform::runtime::DateTime Now;
	/// How far ahead of Now a command may be stamped.
	platform::runtime::TimeSpan Tolerance;
	/// How far before its command's timestamp an argument time may lie.
	platform::runtime::TimeSpan ArgumentWindow;
	/// Timestamp of the player's last accepted command (ticks); no command may be stamped earlier.
	int64_t PreviousTimestamp = 0;
};

/// The verdict on a batch before anything is applied.
struct BatchVerdict
{
	enum class Kind
	{
		/// Every check passed: replay it.
		Apply,
		/// The batch is exactly the last one applied (a retry after a lost reply): answer OK, change nothing.
		AlreadyApplied,
		/// Refused with Code; nothing changes.
		Refuse,
	};
	Kind Verdict = Kind::Refuse;
	S::ResponseCode Code = S::ResponseCode::OK;
	/// Why it was refused, for ServerStackTrace and the log.
	std::string Detail;
};

/// Checks a batch of commands against the player's core without changing it: serials must run on by one from the
/// core's serial (a gap is LOST_COMMANDS, a repeat or a step back WRONG_COMMAND_ORDER), timestamps must not lie
/// beyond Now + Tolerance nor before the previous command's, and argument times must lie within ArgumentWindow
/// before their command's timestamp (both WRONG_REQUEST_DATA). A batch whose last serial is the core's and whose
/// hash is the core's is AlreadyApplied. `commands` must not be empty.
BatchVerdict CheckBatch(TavrikLib::SharedLogicBase::ISharedLogic& core,
                        std::span<const TavrikLib::SharedLogicBase::Command> commands, int32_t clientHash,
                        const BatchLimits& limits);

/// Replays checked commands on the core as the client's processor runs them: each command, then on success the
/// module events and the ordered actions. A command that throws has its states put back and keeps its serial; its
/// failure text goes to `failures` ("#serial: what", one per line). Returns the last timestamp.
int64_t ReplayBatch(TavrikLib::SharedLogicBase::ISharedLogic& core,
                    std::span<const TavrikLib::SharedLogicBase::Command> commands, std::string& failures);

} // namespace servers::backend::internal
