/*
 * Turns a JSON document into a checked tree of node templates, and templates into tasks. Parse
 * walks the document with NodeReader, which makes a trial task for each node through MakeTask and
 * throws it away. Build later calls the same MakeTask, so a node that passed parsing is expected
 * to build again. The first problem ends the walk, and Parse logs it with the path of the node.
 */
#include "platform/bt/TreeTemplate.h"

#include "platform/bt/Composites.h"
#include "platform/bt/TaskTypes.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace platform::bt
{
namespace
{

using Json = nlohmann::json;

// The spellings accepted for "abort"; the comparison is case-sensitive.
constexpr std::array<std::pair<std::string_view, AbortType>, 4> AbortNames{{
	{"None", AbortType::None},
	{"Self", AbortType::Self},
	{"LowerPriority", AbortType::LowerPriority},
	{"Both", AbortType::Both},
}};

const runtime::BoundField* FindField(const std::vector<runtime::BoundField>& fields, std::string_view name)
{
	for (const runtime::BoundField& field : fields)
	{
		if (field.Field->Name() == name)
		{
			return &field;
		}
	}
	return nullptr;
}

// Guards the cast to int, which is undefined for values out of range. 2.0 passes, while 2.5,
// 3000000000 and NaN do not. Both int limits are exact as doubles, so the comparisons do not
// round.
bool IsWholeInt(double value)
{
	return std::isfinite(value) && std::floor(value) == value &&
	       value >= static_cast<double>(std::numeric_limits<int>::min()) &&
	       value <= static_cast<double>(std::numeric_limits<int>::max());
}

/// Writes value into the field; false when the kinds do not fit.
bool Assign(const runtime::BoundField& field, void* object, const TaskParameterValue& value)
{
	// The registered type decides which cast of the untyped address is valid, so each write below
	// follows a matching type check.
	const runtime::TypeId type = field.Field->Type();
	void* address = field.Address(object);
	if (const auto* number = std::get_if<double>(&value))
	{
		if (type == runtime::TypeId::Of<float>())
		{
			*static_cast<float*>(address) = static_cast<float>(*number);
			return true;
		}
		if (type == runtime::TypeId::Of<double>())
		{
			*static_cast<double*>(address) = *number;
			return true;
		}
		if (type == runtime::TypeId::Of<int>() && IsWholeInt(*number))
		{
			*static_cast<int*>(address) = static_cast<int>(*number);
			return true;
		}
		return false;
	}
	if (const auto* flag = std::get_if<bool>(&value))
	{
		if (type != runtime::TypeId::Of<bool>())
		{
			return false;
		}
		*static_cast<bool*>(address) = *flag;
		return true;
	}
	// With double and bool handled, the variant can only hold a string here.
	if (type != runtime::TypeId::Of<std::string>())
	{
		return false;
	}
	*static_cast<std::string*>(address) = std::get<std::string>(value);
	return true;
}

/// Makes the task of node with its parameters (not its children); nullptr when the type is unknown or a
/// parameter does not fit, with problem set.
std::unique_ptr<Task> MakeTask(const TaskNodeTemplate& node, std::string& problem)
{
	const TaskType* type = TaskTypes::Find(node.Type);
	if (type == nullptr)
	{
		problem = "unknown task type '" + node.Type + "'";
		return nullptr;
	}
	std::unique_ptr<Task> task = type->Create();
	// Fields are looked up by name in the type's registered list, so a misspelt parameter is
	// reported instead of ignored.
	const std::vector<runtime::BoundField> fields = type->Info->FieldsWithBases();
	for (const TaskParameter& parameter : node.Parameters)
	{
		const runtime::BoundField* field = FindField(fields, parameter.Name);
		if (field == nullptr)
		{
			problem = "task type '" + node.Type + "' has no parameter '" + parameter.Name + "'";
			return nullptr;
		}
		// AsObject converts to the concrete type first, because a Task pointer need not equal the
		// pointer to the derived object that field addresses are based on.
		if (!Assign(*field, type->AsObject(*task), parameter.Value))
		{
			problem = "parameter '" + parameter.Name + "' of '" + node.Type + "' has a value of the wrong kind";
			return nullptr;
		}
	}
	// The cast decides by class and not by name, so a game's own composite may carry an abort type
	// too.
	if (auto* composite = dynamic_cast<Composite*>(task.get()))
	{
		composite->SetAbort(node.Abort);
	}
	else if (node.Abort != AbortType::None)
	{
		problem = "'abort' is only allowed on composites, not on '" + node.Type + "'";
		return nullptr;
	}
	// Checked here so that the assertion in AddChild cannot fail when Build attaches the children.
	if (node.Children.size() > task->MaxChildren())
	{
		problem = "'" + node.Type + "' takes at most " + std::to_string(task->MaxChildren()) + " children";
		return nullptr;
	}
	return task;
}

// Reads nodes recursively. On failure, path and problem describe the place where reading stopped;
// nodes counts over the whole document, so one reader serves one document.
class NodeReader
{
public:
	std::string problem;
	std::string path;

	bool Read(const Json& json, const std::string& nodePath, int depth, TaskNodeTemplate& node)
	{
		path = nodePath;
		if (!json.is_object())
		{
			return Fail("a node must be an object");
		}
		// The root has depth 1, so 64 levels pass and a node on level 65 fails. The count rises
		// before the comparison, so node 4096 passes and node 4097 fails.
		if (depth > TreeTemplate::MaxDepth || ++nodes > TreeTemplate::MaxNodes)
		{
			return Fail("the tree is too deep or too large");
		}
		// Members may come in any order, and "children" is usually seen before "type". Checks that
		// depend on the type therefore wait until the loop is done.
		for (const auto& [key, value] : json.items())
		{
			if (!ReadMember(key, value, nodePath, depth, node))
			{
				return false;
			}
		}
		if (node.Type.empty())
		{
			path = nodePath;
			return Fail("the node has no \"type\"");
		}
		// Reading children moved path to them, and a problem found now belongs to this node.
		path = nodePath;
		// The task is made only to test the type, parameters, abort and child count, and is
		// destroyed at once.
		return MakeTask(node, problem) != nullptr;
	}

private:
	bool ReadMember(const std::string& key, const Json& value, const std::string& nodePath, int depth,
	                TaskNodeTemplate& node)
	{
		if (key == "type")
		{
			if (!value.is_string())
			{
				return Fail("\"type\" must be a string");
			}
			node.Type = value.get<std::string>();
			return true;
		}
		if (key == "abort")
		{
			for (const auto& [name, abort] : AbortNames)
			{
				if (value.is_string() && value.get<std::string>() == name)
				{
					node.Abort = abort;
					return true;
				}
			}
			// Reached for an unknown name and also for a value that is not a string.
			return Fail("\"abort\" must be None, Self, LowerPriority or Both");
		}
		if (key == "children")
		{
			if (!value.is_array())
			{
				return Fail("\"children\" must be an array");
			}
			for (std::size_t index = 0; index < value.size(); ++index)
			{
				TaskNodeTemplate child;
				// The second child of the root gets the path "root/children/1". When it fails,
				// path is left as it is so that the log names the child and not its parent.
				if (!Read(value[index], nodePath + "/children/" + std::to_string(index), depth + 1, child))
				{
					return false;
				}
				node.Children.push_back(std::move(child));
			}
			path = nodePath;
			return true;
		}
		if (value.is_boolean())
		{
			node.Parameters.push_back({key, value.get<bool>()});
		}
		else if (value.is_number())
		{
			// Whole numbers become doubles as well; whether one fits an int field is decided later
			// in Assign.
			node.Parameters.push_back({key, value.get<double>()});
		}
		else if (value.is_string())
		{
			node.Parameters.push_back({key, value.get<std::string>()});
		}
		else
		{
			return Fail("parameter '" + key + "' must be a number, a bool or a string");
		}
		return true;
	}

	bool Fail(std::string text)
	{
		problem = std::move(text);
		return false;
	}

	std::size_t nodes = 0;
};

std::unique_ptr<Task> Build(const TaskNodeTemplate& node)
{
	std::string problem;
	std::unique_ptr<Task> task = MakeTask(node, problem);
	// Parse has already made this node once, so a failure here means a broken assumption and not
	// bad input.
	core::Assert(task != nullptr, "TreeTemplate: a validated node failed to build: " + problem);
	for (const TaskNodeTemplate& child : node.Children)
	{
		// Recursion depth is bounded by the depth limit applied while reading.
		task->AddChild(Build(child));
	}
	return task;
}

} // namespace

std::optional<TreeTemplate> TreeTemplate::Parse(std::string_view json, std::string_view origin)
{
	// The last argument turns exceptions off; malformed text gives a discarded value, which the
	// next check catches.
	const Json document = Json::parse(json, nullptr, false);
	if (document.is_discarded() || !document.is_object() || !document.contains("root"))
	{
		core::Log::Error("Behaviour tree '" + std::string(origin) + "': not a JSON object with a \"root\" node");
		return std::nullopt;
	}
	NodeReader reader;
	TreeTemplate tree;
	if (!reader.Read(document["root"], "root", 1, tree.root))
	{
		core::Log::Error("Behaviour tree '" + std::string(origin) + "' at " + reader.path + ": " + reader.problem);
		return std::nullopt;
	}
	return tree;
}

std::optional<TreeTemplate> TreeTemplate::Load(std::string_view resourcePath)
{
	std::optional<std::string> text = core::Resources::ReadText(resourcePath, ".json");
	if (!text)
	{
		core::Log::Error("Behaviour tree '" + std::string(resourcePath) + "' could not be read");
		return std::nullopt;
	}
	// The resource path serves as the origin, so parse errors name the file.
	return Parse(*text, resourcePath);
}

std::unique_ptr<Task> TreeTemplate::Instantiate() const
{
	return Build(root);
}

} // namespace platform::bt
