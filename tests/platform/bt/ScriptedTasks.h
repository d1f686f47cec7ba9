#pragma once

#include "platform/bt/Task.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::bt::testing
{

/// Shared record of task steps: "A:start", "A:update", "A:end", "A:abort".
using StepLog = std::vector<std::string>;

/// A leaf that returns the statuses of its script in turn (the last one again when past the end) and records
/// every step.
template <class Base>
class Scripted : public Base
{
public:
	Scripted(std::string taskName, std::vector<TaskStatus> statuses, StepLog& stepLog)
		: name(std::move(taskName))
		, script(std::move(statuses))
		, log(stepLog)
	{
	}

	int Updates() const { return updates; }

protected:
	void OnStart() override { log.push_back(name + ":start"); }
	TaskStatus OnUpdate() override
	{
		log.push_back(name + ":update");
		const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(updates), script.size() - 1);
		++updates;
		return script[index];
	}
	void OnEnd() override { log.push_back(name + (this->IsAborting() ? ":abort" : ":end")); }

private:
	std::string name;
	std::vector<TaskStatus> script;
	StepLog& log;
	int updates = 0;
};

/// A conditional whose result follows a flag the test flips.
class FlagCondition : public Conditional
{
public:
	FlagCondition(std::string taskName, const bool& flagValue, StepLog& stepLog)
		: name(std::move(taskName))
		, flag(flagValue)
		, log(stepLog)
	{
	}

protected:
	TaskStatus OnUpdate() override
	{
		log.push_back(name + ":update");
		return flag ? TaskStatus::Success : TaskStatus::Failure;
	}

private:
	std::string name;
	const bool& flag;
	StepLog& log;
};

template <class T, class... Children>
std::unique_ptr<T> Node(std::unique_ptr<Children>... children)
{
	auto node = std::make_unique<T>();
	(node->AddChild(std::move(children)), ...);
	return node;
}

} // namespace platform::bt::testing
