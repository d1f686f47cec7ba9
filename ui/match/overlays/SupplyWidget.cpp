/*
 * Two widgets draw the hero's aid kit, both asking the base for the current supply at each
 * refresh. The first shows the charges and, during an effect, a progress bar; the second shows a
 * bar alone. Supply module events merely trigger a refresh of the first, as the number shown comes
 * from the hero's kit. Each widget is shown and hidden through its canvas group's alpha.
 */
#include "ui/match/overlays/SupplyWidget.h"

#include "match/combat/weapons/AidKitSupply.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/SuppliesModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/toolkit/Bar.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;
namespace Modules = TavrikLib::SharedLogic::Modules;

void SupplyWidget::Awake()
{
	HeroSupplyWidget::Awake();
	supplies = DependencyInjectionCore::ContainerHolder::Container().TryResolve<Modules::SuppliesModule>();
	if (supplies != nullptr)
	{
		// Subscribed from Awake until OnDestroy, so supply changes refresh the view even while the
		// widget is disabled.
		supplies->OnSupplyAdded.Subscribe(BindMethod<&SupplyWidget::OnSupplyChanged>(this));
		supplies->OnSupplyRemoved.Subscribe(BindMethod<&SupplyWidget::OnSupplyChanged>(this));
	}
}

void SupplyWidget::OnDestroy()
{
	if (supplies != nullptr)
	{
		supplies->OnSupplyAdded.Unsubscribe(BindMethod<&SupplyWidget::OnSupplyChanged>(this));
		supplies->OnSupplyRemoved.Unsubscribe(BindMethod<&SupplyWidget::OnSupplyChanged>(this));
	}
}

void SupplyWidget::OnSupplyChanged(std::string /*supplyId*/, int32_t /*count*/)
{
	RefreshView();
}

void SupplyWidget::RefreshView()
{
	const AidKitSupply* kit = Supply();
	if (kit == nullptr)
	{
		// With no kit to read, the view stays as it was last drawn.
		return;
	}
	const int32_t count = kit->ChargesCount();
	// Using the last kit must not hide its progress: with 0 charges and an effect running, the
	// widget stays up and shows "0" with the bar.
	const bool visible = count > 0 || kit->EffectInProgress();
	if (platform::ui::CanvasGroup* group = _CanvasGroup.Get())
	{
		group->SetAlpha(visible ? 1.0f : 0.0f);
	}
	if (!visible)
	{
		return;
	}
	if (platform::ui::Text* text = _countText.Get())
	{
		text->SetText(std::to_string(count));
	}
	UpdateProgressView();
}

void SupplyWidget::UpdateProgressView()
{
	const AidKitSupply* kit = Supply();
	OlvernLib::UI::Bar* bar = _progressBar.Get();
	if (kit == nullptr || bar == nullptr)
	{
		return;
	}
	bar->Object().SetActive(kit->EffectInProgress());
	if (kit->EffectInProgress())
	{
		bar->FillImmediate(kit->NormalizedEffectTime());
	}
}

void HealingProgressWidget::RefreshView()
{
	// Here a missing kit counts as not healing and hides the bar. It also means that healing
	// implies a kit, so the fill below tests just the bar.
	const AidKitSupply* kit = Supply();
	const bool healing = kit != nullptr && kit->EffectInProgress();
	if (platform::ui::CanvasGroup* group = _CanvasGroup.Get())
	{
		group->SetAlpha(healing ? 1.0f : 0.0f);
	}
	if (OlvernLib::UI::Bar* bar = _progressBar.Get(); healing && bar != nullptr)
	{
		bar->FillImmediate(kit->NormalizedEffectTime());
	}
}

} // namespace Zarnok::UI
