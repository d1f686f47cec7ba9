/*
 * Shows how many of one monster part the player owns against how many are needed. Setup can come
 * before Awake, so both go through Inject, which resolves the services on whichever call is first.
 */
#include "ui/meta/bestiary/MonsterPartWidget.h"

#include "platform/core/Application.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/NewButton.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

// Keeps a pointer to partDef, which must outlive its use here. The count is read now and not
// followed; a later change shows only after another Setup.
void MonsterPartWidget::Setup(const Zarnok::MonsterPartDef& partDef)
{
	Inject();
	def = &partDef;
	if (iconImage && sprites != nullptr && definitions != nullptr)
	{
		// A part shares its id with its item, which holds the icon name; an unknown item clears
		// the sprite, so a reused widget keeps no old icon.
		const Zarnok::ItemDef* const* item = definitions->ItemDefDict.Find(partDef.Id);
		iconImage->SetSprite(item != nullptr ? sprites->GetSprite((*item)->IconName) : nullptr);
	}
	if (countText)
	{
		countText->SetText(CountLabel(items != nullptr ? items->GetItemCount(partDef.Id) : 0, partDef.PartsRequired));
	}
}

// Leaves the label as it is; the new count appears with the next Setup.
void MonsterPartWidget::OnClick()
{
	// A developer aid: release builds grant nothing, and the command is one a release core refuses.
	if (def != nullptr && platform::core::Application::Current().IsDevelopmentBuild())
	{
		SharedLogicCommand::ItemsRoutingModule::DebugAddItem(def->Id);
	}
}

// With 2 of 5 the 2 is wrapped in the red tag; 5 of 5 gives plain "5 / 5", as the requirement
// itself is enough.
std::string MonsterPartWidget::CountLabel(int owned, int required)
{
	const std::string count = std::to_string(owned);
	return (owned < required ? "<color=red>" + count + "</color>" : count) + " / " + std::to_string(required);
}

void MonsterPartWidget::Awake()
{
	Inject();
}

void MonsterPartWidget::Inject()
{
	if (dependenciesResolved)
	{
		return;
	}
	// Set before resolving, so a service that comes back null is not asked for again.
	dependenciesResolved = true;
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	items = container.Resolve<TavrikLib::SharedLogic::Modules::ItemsRoutingModule>();
	definitions = container.Resolve<Zarnok::Definitions>();
	const auto gui = container.Resolve<ZarnokGui>();
	sprites = gui != nullptr ? gui->Sprites() : nullptr;
}

void MonsterPartWidget::OnEnable()
{
	if (button)
	{
		button->OnClick().AddListener(BindMethod<&MonsterPartWidget::OnClick>(this));
	}
}

void MonsterPartWidget::OnDisable()
{
	if (button)
	{
		button->OnClick().RemoveListener(BindMethod<&MonsterPartWidget::OnClick>(this));
	}
}

} // namespace Zarnok::UI
