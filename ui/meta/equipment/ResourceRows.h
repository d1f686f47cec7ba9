#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace OlvernLib::UI
{
template <class T>
class ChildComponentPool;
}

namespace Zarnok::UI
{

/// One row of a materials list: icon, localised name and an amount.
class ResourceRow final : public platform::core::Component
{
public:
	/// Registers the component for templates ("ResourceRow": "Icon", "Amount", "Name").
	static void RegisterTypes();

	platform::core::Handle<platform::ui::Image> Icon;
	platform::core::Handle<platform::ui::Text> Amount;
	platform::core::Handle<platform::ui::Text> Name;
	std::string ItemId;
	/// The count the row stands for (required, or received).
	int32_t Count = 0;
};

/// The rows of a materials list, from a pool of copies of the first row under the list's container; rows appear in
/// the order they are added after Release. Main thread.
class ResourceRows
{
public:
	/// [Limit: the template and the container outlive the rows]
	ResourceRows(const ResourceRow& rowTemplate, platform::core::Transform& container);
	~ResourceRows();
	ResourceRows(const ResourceRows&) = delete;
	ResourceRows& operator=(const ResourceRows&) = delete;

	/// Hides every row.
	void Release();
	/// A row for the item: its icon and localised name, the amount text and the count.
	ResourceRow& Add(const std::string& itemId, std::string_view amount, int32_t count);
	const std::vector<ResourceRow*>& Shown() const { return shown; }

private:
	const ResourceRow* rowTemplate;
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<ResourceRow>> pool;
	std::vector<ResourceRow*> shown;
};

} // namespace Zarnok::UI
