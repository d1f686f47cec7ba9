/*
 * Opens the mercenary shop at the start of the scene if nobody is hired, and steps back when the
 * module reports a hire. The subscription lasts from Start to OnDestroy.
 */
#include "ui/meta/mercs/MercsManager.h"

#include "platform/runtime/Delegate.h"
#include "shared_logic/modules/MercsModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void MercsManager::OnMercenaryHired()
{
	if (flow != nullptr)
	{
		flow->GoBack();
	}
}

void MercsManager::Start()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	mercs = container.Resolve<TavrikLib::SharedLogic::Modules::MercsModule>();
	flow = container.Resolve<FlowController>();
	if (mercs == nullptr)
	{
		return;
	}
	// Subscribed before the shop opens, so a hire made there is heard.
	mercs->onMercenaryHired.Subscribe(BindMethod<&MercsManager::OnMercenaryHired>(this));
	if (!mercs->MercenaryIsHired() && flow != nullptr)
	{
		flow->GoToMercenaryShop();
	}
}

void MercsManager::OnDestroy()
{
	if (mercs != nullptr)
	{
		mercs->onMercenaryHired.Unsubscribe(BindMethod<&MercsManager::OnMercenaryHired>(this));
	}
}

} // namespace Zarnok::UI
