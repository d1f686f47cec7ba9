#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/modules/ItemData.h"

#include <memory>
#include <vector>

namespace platform::ui
{
class ContentSizeFitter;
class HorizontalLayoutGroup;
} // namespace platform::ui

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{
class Definitions;
}

namespace Zarnok::UI
{

/// A list in a dialog that shows the items a disassembly yielded (the equipment screens' resource list
/// implements it).
class IAddedItemsList
{
public:
	virtual ~IAddedItemsList() = default;
	/// Drops the rows shown and shows one row per item.
	virtual void ShowSelected(const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& items) = 0;
};

/// The plain form of the list: one label per item, "<localised name> x<count>", under its own object (names of
/// unknown items are their ids). Main thread.
class PlainAddedItemsList final : public platform::core::Component, public IAddedItemsList
{
public:
	/// Canvas units of each label. [Default: 220 x 60]
	float rowWidth = 220.0f;
	float rowHeight = 60.0f;

	void ShowSelected(const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& items) override;
	/// The texts and item names used (the root container's when never set).
	void SetServices(std::shared_ptr<const Zarnok::Definitions> catalogue,
	                 std::shared_ptr<TavrikLib::Localization::ILocalization> texts);

private:
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::shared_ptr<TavrikLib::Localization::ILocalization> loc;
};

/// Lays a yield list out: two or fewer items centred across the whole scroll view, more left-aligned in a list that
/// grows with its content and scrolls.
class LayoutAligner final : public platform::core::Component
{
public:
	/// The scroll view's rect.
	platform::core::Handle<platform::core::SceneObject> scrollView;
	platform::core::Handle<platform::ui::HorizontalLayoutGroup> group;
	platform::core::Handle<platform::ui::ContentSizeFitter> sizeFitter;

	void AlignGroup(bool alignCenter);
};

/// Registers PlainAddedItemsList and LayoutAligner for templates. Once per process.
void RegisterAddedItemsTypes();

} // namespace Zarnok::UI
