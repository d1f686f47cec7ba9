#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{
struct ItemData;
}

namespace Zarnok
{
struct ProductComponentDef;
}

namespace Zarnok::UI
{

class ResourceRow;
class ResourceRows;

/// What disassembling an item yields: each material's range, or only its maximum. Sends nothing. Main thread.
class EquipmentScreenResourcesBox final : public platform::core::Component
{
public:
	/// Registers the box and its rows for templates ("EquipmentScreenResourcesBox": "_template", "_container").
	static void RegisterTypes();

	EquipmentScreenResourcesBox();
	~EquipmentScreenResourcesBox() override;

	platform::core::Handle<ResourceRow> rowTemplate;
	platform::core::Handle<platform::core::SceneObject> container;

	/// One row per component: "min-max", or "<b>max</b>" when showMaxPartsAmountOnly; earlier rows hidden first.
	void ShowSelected(const std::vector<Zarnok::ProductComponentDef>& resources, bool showMaxPartsAmountOnly);
	const std::vector<ResourceRow*>& Shown() const;

private:
	ResourceRows* Rows();

	std::unique_ptr<ResourceRows> rows;
};

} // namespace Zarnok::UI
