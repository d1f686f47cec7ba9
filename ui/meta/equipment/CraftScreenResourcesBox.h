#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{
struct ItemData;
}

namespace Zarnok::UI
{

class ResourceRow;
class ResourceRows;

/// A recipe's ingredients with the owned count against the required one, red when short. Reads the item counts;
/// sends nothing. Main thread.
class CraftScreenResourcesBox final : public platform::core::Component
{
public:
	/// Registers the box and its rows for templates ("CraftScreenResourcesBox": "_template", "_container").
	static void RegisterTypes();

	CraftScreenResourcesBox();
	~CraftScreenResourcesBox() override;

	platform::core::Handle<ResourceRow> rowTemplate;
	platform::core::Handle<platform::core::SceneObject> container;

	/// One row per ingredient (item id and required count), in order; earlier rows are hidden first.
	void ShowSelected(const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& resources);
	/// The rows shown now, in order.
	const std::vector<ResourceRow*>& Shown() const;

private:
	std::unique_ptr<ResourceRows> rows;
};

} // namespace Zarnok::UI
