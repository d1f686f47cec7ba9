#pragma once

#include "shared_logic/engine/Command.h"

#include <cstdint>
#include <optional>

namespace servers::backend::internal
{

/// The time a command carries in its arguments (100 ns ticks): the timestamps of the daily-quest roll and the
/// mercenary offer roll, which seed their generators, and the radiation commands' times. std::nullopt for other
/// commands and for an envelope or record that does not decode (the replay then treats the command as the client's
/// core does).
std::optional<int64_t> ArgumentTimestamp(const TavrikLib::SharedLogicBase::Command& command);

} // namespace servers::backend::internal
