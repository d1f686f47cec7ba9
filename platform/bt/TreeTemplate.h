#pragma once

#include "platform/bt/Task.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::bt
{

/// A parameter value as the document gives it.
using TaskParameterValue = std::variant<bool, double, std::string>;

/// One parameter of a node.
struct TaskParameter
{
	std::string Name;
	TaskParameterValue Value;
};

/// One node of a tree document.
struct TaskNodeTemplate
{
	std::string Type;
	AbortType Abort = AbortType::None;
	std::vector<TaskParameter> Parameters;
	std::vector<TaskNodeTemplate> Children;
};

/// A validated tree document: every type is a registered task type, every parameter a field of it with a value
/// of a fitting kind, child counts fit the node kinds. Document shape:
///
///     {"root": {"type": "Selector", "abort": "LowerPriority", "children": [{"type": "Wait", "seconds": 2}]}}
///
/// "abort" (None, Self, LowerPriority, Both) is allowed on composites only. Templates are never changed by
/// instantiation.
class TreeTemplate
{
public:
	/// Deepest nesting accepted. [Limit: 64]
	static constexpr int MaxDepth = 64;
	/// Most nodes accepted. [Limit: 4096]
	static constexpr std::size_t MaxNodes = 4096;

	/// Parses and validates a document; none with a logged error naming origin and the node path
	/// ("root/children/1") on any problem.
	static std::optional<TreeTemplate> Parse(std::string_view json, std::string_view origin);
	/// Parse of the resource at resourcePath (.json under data/); none when missing, refused or invalid (logged).
	static std::optional<TreeTemplate> Load(std::string_view resourcePath);

	const TaskNodeTemplate& Root() const { return root; }
	/// A new tree of tasks with the parameters set.
	std::unique_ptr<Task> Instantiate() const;

private:
	TaskNodeTemplate root;
};

} // namespace platform::bt
