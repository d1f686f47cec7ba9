#include "shared_logic/engine/core/CommandDispatch.h"
#include "tests/shared_logic/modules/ScriptedSession.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

using namespace SessionScript;

const TavrikLib::SharedLogicBase::CommandTable& Dispatched()
{
	return TavrikLib::SharedLogicBase::GameCommandTable<TavrikLib::SharedLogic::GameModules>();
}

// The table below has one step per dispatcher row, and every development row runs on a debug core.
TEST(OneOfEachCommand, StepsMatchTheDispatcherRows)
{
	std::map<std::string, bool> steps;
	for (const CommandStep& step : CommandSteps())
	{
		EXPECT_TRUE(steps.emplace(std::string(step.RecordName), step.NeedsDebugCore).second) << step.RecordName;
	}
	std::map<std::string, bool> rows;
	for (const TavrikLib::SharedLogicBase::CommandRow& row : Dispatched().Rows())
	{
		rows.emplace(std::string(row.RecordName), row.IsDevelopment);
		if (row.IsDevelopment)
		{
			EXPECT_TRUE(steps[std::string(row.RecordName)]) << row.RecordName;
		}
	}
	EXPECT_EQ(steps.size(), rows.size());
	for (const auto& [name, development] : rows)
	{
		EXPECT_TRUE(steps.count(name)) << "no step for " << name;
	}
}

// On a new profile over the shipped design data, every command of every module changes the state after its setup,
// and throws nothing.
TEST(OneOfEachCommand, EveryCommandSucceedsOnShippedData)
{
	for (const CommandStep& step : CommandSteps())
	{
		SCOPED_TRACE(std::string(step.RecordName));
		ScriptedCore session(ScriptProfile(), ShippedDefinitions(), step.NeedsDebugCore);
		if (step.Setup)
		{
			ASSERT_NO_THROW(step.Setup(session));
		}
		const auto before = ModuleStates(session.core);
		const std::size_t sent = session.executor.Commands.size();
		ASSERT_NO_THROW(step.Run(session));
		EXPECT_EQ(session.executor.Commands.size(), sent + 1);
		EXPECT_NE(ModuleStates(session.core), before);
	}
}

// A release core treats development commands (and the meta module's debug-only rules) as changing nothing.
TEST(OneOfEachCommand, DebugCommandsChangeNothingOnAReleaseCore)
{
	for (const CommandStep& step : CommandSteps())
	{
		if (!step.NeedsDebugCore)
		{
			continue;
		}
		SCOPED_TRACE(std::string(step.RecordName));
		ScriptedCore session(ScriptProfile(), ShippedDefinitions(), false);
		if (step.Setup)
		{
			step.Setup(session);
		}
		const auto before = ModuleStates(session.core);
		const int32_t serial = session.core.CommandSerialNumber();
		ASSERT_NO_THROW(step.Run(session));
		EXPECT_EQ(ModuleStates(session.core), before);
		EXPECT_EQ(session.core.CommandSerialNumber(), serial + 1);
	}
}

} // namespace
