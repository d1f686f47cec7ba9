/*
 * Shows how many of one item the player has, with the item id set by the template. Awake resolves
 * the routing module, OnEnable subscribes and reads the first count, and later changes arrive with
 * their new count. Both paths end in Show.
 */
#include "ui/meta/mainmenu/ItemIconCountWidget.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

#include <exception>
#include <string>

namespace Zarnok::UI
{

void ItemIconCountWidget::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<ItemIconCountWidget>("ItemIconCountWidget",
		                                                                      "Zarnok.UI.ItemIconCountWidget")
			.Field("itemId", &ItemIconCountWidget::itemId)
			.Field("countText", &ItemIconCountWidget::countText);
		return true;
	}();
	(void)registered;
}

void ItemIconCountWidget::Awake()
{
	itemsRouting =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::SharedLogic::Modules::ItemsRoutingModule>();
}

void ItemIconCountWidget::OnEnable()
{
	if (itemsRouting == nullptr)
	{
		return;
	}
	// Subscribing comes before the first count, so a failed count still leaves the widget
	// listening and a later change can fill the label.
	itemsRouting->OnItemChanged.Subscribe(platform::runtime::BindMethod<&ItemIconCountWidget::OnItemChanged>(this));
	try
	{
		Show(itemsRouting->GetItemCount(itemId));
	}
	catch (const std::exception& error)
	{
		// The error is logged with the item id and goes no further, so a bad id in a template does
		// not break the enabling of the screen. The label keeps its earlier text.
		platform::core::Log::Error("ItemIconCountWidget: cannot count \"" + itemId + "\": " + error.what());
	}
}

void ItemIconCountWidget::OnDisable()
{
	if (itemsRouting != nullptr)
	{
		itemsRouting->OnItemChanged.Unsubscribe(
			platform::runtime::BindMethod<&ItemIconCountWidget::OnItemChanged>(this));
	}
}

void ItemIconCountWidget::OnItemChanged(std::string changedId, int32_t count)
{
	// The event reports any item, so other ids are ignored; count is shown as it is, a total and
	// not a difference.
	if (changedId == itemId)
	{
		Show(count);
	}
}

void ItemIconCountWidget::Show(int32_t count) const
{
	if (countText)
	{
		countText->SetText(std::to_string(count));
	}
}

} // namespace Zarnok::UI
