#pragma once

#include <cstdint>
#include <string_view>

namespace TavrikLib::SharedLogic::Modules
{

/// The count of an item reward from its parameter text: a decimal integer with optional blanks around and an
/// optional sign (" 5" and "+5" both give 5); 1 when the text is empty, not a number or out of the 32-bit range.
/// Every module that grants item rewards reads their counts through this one parser.
int32_t RewardCount(std::string_view text);

} // namespace TavrikLib::SharedLogic::Modules
