/*
 * Holds the parts of the stats that need no template: the teardown that unhooks a dying stat from
 * its buffs, and the texts Stat<T> uses for its mismatch exception and its display value.
 */
#include "match/combat/StatBase.h"

#include "libs/utils/TypeNames.h"
#include "match/combat/Stat.h"
#include "platform/runtime/NumberFormat.h"

#include <string>

namespace Kuv::Stats
{

StatBase::~StatBase()
{
	for (const std::shared_ptr<BuffBase>& buff : Buffs)
	{
		// AddBuffToStat shares one buff among the stats of a whole subtree, and StatContext names
		// only the last that took it. A link to another stat must survive this one.
		if (buff->StatContext == this)
		{
			buff->Context = nullptr;
			buff->StatContext = nullptr;
		}
	}
}

namespace detail
{

std::string BuffMismatchMessage(uint8_t statId, platform::runtime::TypeId handler,
                                platform::runtime::TypeId handlerBase, platform::runtime::TypeId stat,
                                platform::runtime::TypeId value)
{
	using TavrikLib::Utils::TypeNames;
	return "Fail try add buff " + std::to_string(statId) + " " + TypeNames::Full(handler) + " to " +
	       TypeNames::Full(handlerBase) + ", stat is " + TypeNames::Full(stat) + ", TValue is " +
	       TypeNames::Full(value);
}

std::string ValueText(float value)
{
	return platform::runtime::FloatToString(value);
}
std::string ValueText(int value)
{
	return std::to_string(value);
}
std::string ValueText(bool value)
{
	return value ? "True" : "False";
}

} // namespace detail

} // namespace Kuv::Stats
