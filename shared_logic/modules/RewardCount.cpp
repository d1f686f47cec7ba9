/*
 * Parses a reward count, falling back to 1 on error; zero and negative numbers pass through
 * unchanged.
 */
#include "shared_logic/modules/RewardCount.h"

#include "libs/utils/ParsingUtils.h"

namespace TavrikLib::SharedLogic::Modules
{

int32_t RewardCount(std::string_view text)
{
	bool error = false;
	const int32_t count = OlvernLib::Utilities::ParsingUtils::ParseInt(text, error);
	return error ? 1 : count;
}

} // namespace TavrikLib::SharedLogic::Modules
