/*
 * Holds the engine's development-switch default, builds the text of critical errors, and turns
 * module candidates into the engine's module list. That list is filtered, sorted by name and then
 * stripped of direct bases, so candidate order matters only between equal names.
 */
#include "shared_logic/engine/ModuleType.h"
#include "shared_logic/engine/SharedLogicException.h"
#include "shared_logic/engine/SharedLogicSettings.h"

#include <algorithm>
#include <iterator>

namespace TavrikLib::SharedLogicBase
{

bool SharedLogicSettings::IsDebug = false;

std::string CriticalErrorText(const std::exception& error, const std::string& stackTrace)
{
	std::string inner;
	try
	{
		// Does nothing when the error carries no nested exception, which leaves `inner` empty.
		std::rethrow_if_nested(error);
	}
	catch (const std::exception& nested)
	{
		inner = nested.what();
	}
	catch (...)
	{
		inner = "unknown exception";
	}
	return std::string(CriticalErrorPrefix) + inner + "\n" + error.what() + "\n" + stackTrace;
}

std::string ModuleType::DottedName(std::string_view compilerName)
{
	std::string dotted;
	for (std::size_t index = 0; index < compilerName.size(); ++index)
	{
		if (compilerName.compare(index, 2, "::") == 0)
		{
			dotted += '.';
			++index;
		}
		else
		{
			dotted += compilerName[index];
		}
	}
	return dotted;
}

std::vector<ModuleType> SerializableModules(std::span<const ModuleType> candidates)
{
	std::vector<ModuleType> sorted;
	std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(sorted),
	             [](const ModuleType& type) { return type.Create != nullptr; });
	std::stable_sort(sorted.begin(), sorted.end(),
	                 [](const ModuleType& a, const ModuleType& b) { return a.Name < b.Name; });
	std::vector<ModuleType> kept;
	for (const ModuleType& type : sorted)
	{
		// Looks one level up and only among creatable types. With A, B deriving from A, and C
		// deriving from B all listed, only C stays; without B in the list, both A and C stay.
		const bool isDirectBase = std::any_of(sorted.begin(), sorted.end(),
		                                      [&type](const ModuleType& other)
		                                      { return other.DirectBase.IsValid() && other.DirectBase == type.Id; });
		if (!isDirectBase)
		{
			kept.push_back(type);
		}
	}
	return kept;
}

} // namespace TavrikLib::SharedLogicBase
