#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <string>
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

namespace TavrikLib::SharedLogic::Modules
{
struct ItemData;
}

namespace Zarnok::UI
{

/// One ingredient row: icon, localised name and "owned / required".
class CraftScreenResource final : public platform::core::Component
{
public:
	/// Registers the component for templates ("CraftScreenResource": "Icon", "Amount", "Name").
	static void RegisterTypes();

	platform::core::Handle<platform::ui::Image> Icon;
	platform::core::Handle<platform::ui::Text> Amount;
	platform::core::Handle<platform::ui::Text> Name;
	std::string ItemId;
	int32_t Count = 0;
};

/// A recipe's ingredients with the owned count against the required one, red when short; rows from a pool under
/// the box whose first row is the template. Reads the item counts; sends nothing. Main thread.
class CraftScreenResourcesBox final : public platform::core::Component
{
public:
	/// Registers the box and its rows for templates ("CraftScreenResourcesBox": "_template", "_container").
	static void RegisterTypes();

	CraftScreenResourcesBox();
	~CraftScreenResourcesBox() override;

	platform::core::Handle<CraftScreenResource> rowTemplate;
	platform::core::Handle<platform::core::SceneObject> container;

	/// Hides every row.
	void ReleaseItems();
	/// One row per ingredient (item id and required count), in order.
	void ShowSelected(const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& resources);
	/// The rows shown now, in order.
	const std::vector<CraftScreenResource*>& Shown() const { return shown; }

private:
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<CraftScreenResource>> pool;
	std::vector<CraftScreenResource*> shown;
};

} // namespace Zarnok::UI
