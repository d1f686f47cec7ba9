#pragma once

#include "backend/protocol/CommandCode.h"
#include "platform/runtime/TypeId.h"
#include "shared_logic/engine/ModuleType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace TavrikLib::SharedLogicBase
{

/// The simple type name of command record R ("CurrencyModule_AddCurrency"), taken from the type itself.
template <class R>
std::string_view CommandRecordName()
{
	return detail::SimpleTypeName(platform::runtime::TypeId::Of<R>().CompilerName());
}

/// The command id of record R: CommandCode::CodeByName of its simple type name, computed once.
template <class R>
int32_t CommandIdOf()
{
	static const int32_t id = ServerShared::CommandCode::CodeByName(CommandRecordName<R>());
	return id;
}

} // namespace TavrikLib::SharedLogicBase
