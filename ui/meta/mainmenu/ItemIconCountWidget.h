#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui
{
class Text;
}

namespace TavrikLib::SharedLogic::Modules
{
class ItemsRoutingModule;
}

namespace Zarnok::UI
{

/// The owned count of one item as a plain decimal number, read when enabled and kept up to date while enabled.
/// Main thread only.
class ItemIconCountWidget final : public platform::core::Component
{
public:
	/// Registers the component for templates ("ItemIconCountWidget": "itemId", "countText"). Once per process.
	static void RegisterTypes();

	/// The item counted.
	std::string itemId;
	platform::core::Handle<platform::ui::Text> countText;

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnItemChanged(std::string changedId, int32_t count);
	void Show(int32_t count) const;

	std::shared_ptr<TavrikLib::SharedLogic::Modules::ItemsRoutingModule> itemsRouting;
};

} // namespace Zarnok::UI
