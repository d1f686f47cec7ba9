/*
 * Turns the unit definitions into a row of pooled cards and shows one of them in detail: model,
 * parts and texts. Awake resolves the services and builds the pools and the large view; OnEnable
 * subscribes and fills the screen through Refresh; OnDisable takes all of that down again. A
 * choice of card goes through SelectWidget, which sets selectedWidget and selectedUnitDef together
 * before the three update methods read them. A removed item rebuilds everything and goes back to
 * the first card, while an added part of the selected monster redraws only that monster.
 */
#include "ui/meta/bestiary/BestiaryScreen.h"

#include "libs/utils/LocalizationKeys.h"
#include "libs/utils/ResourcePath.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/BestiaryModule.h"
#include "shared_logic/modules/ItemData.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/CopyFonts.h"
#include "ui/framework/widgets/UI3DImage.h"
#include "ui/framework/widgets/UI3DImageRotator.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/bestiary/MonsterPartWidget.h"
#include "ui/meta/bestiary/MonsterPreviewSettingsConfig.h"
#include "ui/meta/bestiary/MonsterWidget.h"

namespace Zarnok::UI
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

// Without a loaded config the default PreviewSettings are used, so a card or the large view can
// still be set up.
PreviewSettings SettingsOf(const std::shared_ptr<const MonsterPreviewSettingsConfig>& config, const std::string& id)
{
	return config != nullptr ? config->GetSettings(id).settings : PreviewSettings{};
}

// Skips empty handles, so a layout may leave out optional objects such as the lock or the state
// panels.
void SetActive(const platform::core::Handle<platform::core::SceneObject>& object, bool active)
{
	if (object)
	{
		object->SetActive(active);
	}
}

} // namespace

// Loses the current selection: the first card is chosen even if another one was open.
void BestiaryScreen::Refresh()
{
	SetupMonsterWidgets();
	if (!widgets.empty())
	{
		SelectWidget(widgets.front());
		return;
	}
	// With no cards the selection has to be cleared first, because the three calls below read it
	// to empty the preview, the parts and the texts.
	selectedWidget = nullptr;
	selectedUnitDef = nullptr;
	Update3DPreview();
	UpdatePartWidgets();
	UpdateDescription();
}

void BestiaryScreen::Build()
{
	AScreen::Build();
	Refresh();
}

// Ignores a null card and one that has not been set up, leaving the old selection as it was.
void BestiaryScreen::SelectWidget(MonsterWidget* monsterWidget)
{
	if (monsterWidget == nullptr || monsterWidget->UnitDef() == nullptr)
	{
		return;
	}
	selectedWidget = monsterWidget;
	selectedUnitDef = monsterWidget->UnitDef();
	// Visits every card, so the mark also leaves the one selected before.
	for (MonsterWidget* widget : widgets)
	{
		widget->DisplaySelected(widget == monsterWidget);
	}
	if (rotator)
	{
		rotator->SimulateTouch();
	}
	Update3DPreview();
	UpdatePartWidgets();
	UpdateDescription();
	// Sends the command only while the monster counts as new, so selecting it again once it is
	// seen sends nothing.
	if (bestiary != nullptr && bestiary->IsNew(selectedUnitDef->Id))
	{
		SharedLogicCommand::BestiaryModule::SetItemSeen(selectedUnitDef->Id);
	}
}

// Runs before the first OnEnable, whose Refresh needs the pools, the configs and the silhouette
// material made here.
void BestiaryScreen::Awake()
{
	AScreen::Awake();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	bestiary = container.Resolve<M::BestiaryModule>();
	items = container.Resolve<M::ItemsRoutingModule>();
	catalogue = container.Resolve<Zarnok::Definitions>();
	widgetsPreviewsConfig =
		platform::core::ConfigAssets::Load<MonsterPreviewSettingsConfig>(Project::ResourcePath::Unit::Previews3DConfig);
	mainPreviewsConfig = platform::core::ConfigAssets::Load<MonsterPreviewSettingsConfig>(
		Project::ResourcePath::Unit::BestiaryCameraSettingsConfig);
	// A pool needs both its template and its host; if either is missing it stays null and the
	// methods that use it do nothing.
	if (monsterWidgetTemplate && monsterWidgetsHost)
	{
		widgetsPool = std::make_unique<OlvernLib::UI::ChildComponentPool<MonsterWidget>>(
			*monsterWidgetTemplate, monsterWidgetsHost->GetTransform());
	}
	if (partWidgetTemplate && partWidgetsHost)
	{
		partWidgetsPool = std::make_unique<OlvernLib::UI::ChildComponentPool<MonsterPartWidget>>(
			*partWidgetTemplate, partWidgetsHost->GetTransform());
	}
	// Both components go on the raw image's own object. Without that image largeView and rotator
	// stay empty, and Update3DPreview shows no model.
	if (previewImage)
	{
		largeView = &previewImage->Object().AddComponent<UI3DImage>();
		largeView->SetRawImage(previewImage.Get());
		rotator = &previewImage->Object().AddComponent<UI3DImageRotator>();
		rotator->SetPassiveRotation(passiveRotateSpeed, passiveRotationDelay);
	}
	// Made once from the colour set at this moment and shared by every later silhouette; changing
	// unexploredFillColor afterwards has no effect on it.
	fill = MonsterPreview::SilhouetteMaterial(unexploredFillColor);
}

void BestiaryScreen::OnEnable()
{
	AScreen::OnEnable();
	if (items != nullptr)
	{
		items->OnItemAdded.Subscribe(BindMethod<&BestiaryScreen::OnItemAdded>(this));
	}
	if (bestiary != nullptr)
	{
		bestiary->OnItemRemoved.Subscribe(BindMethod<&BestiaryScreen::Refresh>(this));
	}
	if (closeButton)
	{
		closeButton->OnClick().AddListener(BindMethod<&BestiaryScreen::OnClose>(this));
	}
	// Catches up with whatever changed while the screen was disabled and not subscribed.
	Refresh();
}

// Mirrors OnEnable: each listener added there is removed here with the same method and object, so
// enabling again does not register it twice.
void BestiaryScreen::OnDisable()
{
	AScreen::OnDisable();
	if (items != nullptr)
	{
		items->OnItemAdded.Unsubscribe(BindMethod<&BestiaryScreen::OnItemAdded>(this));
	}
	if (bestiary != nullptr)
	{
		bestiary->OnItemRemoved.Unsubscribe(BindMethod<&BestiaryScreen::Refresh>(this));
	}
	if (closeButton)
	{
		closeButton->OnClick().RemoveListener(BindMethod<&BestiaryScreen::OnClose>(this));
	}
	ReleaseMonsterWidgets();
	if (partWidgetsPool != nullptr)
	{
		// The empty callback is enough because this screen attaches no listeners to part widgets,
		// unlike the monster cards.
		partWidgetsPool->ReturnAllToPool({});
	}
	partWidgets.clear();
	largeModel.Clear();
}

void BestiaryScreen::Update()
{
	// A developer aid: A shows every monster as explored.
	const platform::input::InputSystem* input = platform::input::InputSystem::Current();
	if (input == nullptr || !platform::core::Application::Current().IsDevelopmentBuild() ||
	    !input->GetKeyDown(platform::input::Key::A))
	{
		return;
	}
	allExplored = !allExplored;
	// Remembers the definition and not the card, since the rebuild below returns every card to the
	// pool and may hand them out in another order.
	const Zarnok::UnitDef* selected = selectedUnitDef;
	SetupMonsterWidgets();
	for (MonsterWidget* widget : widgets)
	{
		if (widget->UnitDef() == selected)
		{
			SelectWidget(widget);
			return;
		}
	}
	// Reached when nothing was selected or the monster has no card any more; falls back to the
	// first one.
	Refresh();
}

// Rebuilds the cards from the definitions without touching the selection; callers must select a
// card afterwards, because selectedWidget may now show another monster.
void BestiaryScreen::SetupMonsterWidgets()
{
	ReleaseMonsterWidgets();
	if (widgetsPool == nullptr || catalogue == nullptr)
	{
		return;
	}
	for (const Zarnok::UnitDef& unit : catalogue->UnitDefs)
	{
		if (!unit.VisibleInBestiary)
		{
			continue;
		}
		MonsterWidget& widget = widgetsPool->GetObject();
		CopyFonts(monsterWidgetTemplate->Object(), widget.Object());
		// The size before the push is the card's position: the first gets 0, the second 1. Pooled
		// cards may come back in any order, so it is set each time.
		widget.GetTransform().SetSiblingIndex(static_cast<int>(widgets.size()));
		widget.Setup(unit, SettingsOf(widgetsPreviewsConfig, unit.Id), IsExplored(unit));
		widget.ClickEvent.Add(BindMethod<&BestiaryScreen::SelectWidget>(this));
		widgets.push_back(&widget);
	}
}

// The click handler comes off before a card is reused; otherwise SetupMonsterWidgets would add a
// second one and a single tap would select twice.
void BestiaryScreen::ReleaseMonsterWidgets()
{
	if (widgetsPool != nullptr)
	{
		widgetsPool->ReturnAllToPool([this](MonsterWidget& widget)
		                             { widget.ClickEvent.Remove(BindMethod<&BestiaryScreen::SelectWidget>(this)); });
	}
	widgets.clear();
}

// Builds the model anew on every call, so it must run after each change of selection or of
// explored state.
void BestiaryScreen::Update3DPreview()
{
	if (previewImage)
	{
		previewImage->SetColor(platform::math::Color::White());
	}
	if (selectedUnitDef == nullptr || !largeView || catalogue == nullptr)
	{
		largeModel.Clear();
		SetActive(lockObject, false);
		return;
	}
	// One answer drives the silhouette, the lock, the turning and the animation, so they cannot
	// disagree.
	const bool explored = IsExplored(*selectedUnitDef);
	largeModel.Show(*largeView, *selectedUnitDef, *catalogue, SettingsOf(mainPreviewsConfig, selectedUnitDef->Id),
	                explored, fill);
	SetActive(lockObject, !explored);
	if (rotator)
	{
		rotator->SetEnabled(explored || unexploredRotation);
	}
	// No model is present when its visuals could not be loaded; the lock and the rotator are set
	// all the same.
	if (platform::core::SceneObject* model = largeModel.Model())
	{
		if (auto* animator = model->GetComponentInChildren<platform::anim::Animator>())
		{
			animator->SetApplyRootMotion(true);
			animator->SetEnabled(explored || unexploredAnimation);
		}
	}
}

// Returns the old widgets first, so a call without a selection leaves the list empty.
void BestiaryScreen::UpdatePartWidgets()
{
	if (partWidgetsPool == nullptr)
	{
		return;
	}
	partWidgetsPool->ReturnAllToPool({});
	partWidgets.clear();
	if (selectedUnitDef == nullptr || catalogue == nullptr)
	{
		return;
	}
	for (const Zarnok::MonsterPartDef& part : catalogue->MonsterPartDefs)
	{
		if (part.MonsterUnitId != selectedUnitDef->Id)
		{
			continue;
		}
		MonsterPartWidget& widget = partWidgetsPool->GetObject();
		CopyFonts(partWidgetTemplate->Object(), widget.Object());
		widget.GetTransform().SetSiblingIndex(static_cast<int>(partWidgets.size()));
		widget.Setup(part);
		partWidgets.push_back(&widget);
	}
	// Without the bestiary module nothing counts as collected and infoState is shown.
	const bool allCollected = bestiary != nullptr && bestiary->AllPartsCollected(selectedUnitDef->Id);
	SetActive(infoState, !allCollected);
	SetActive(allPartsCollectedState, allCollected);
}

void BestiaryScreen::UpdateDescription()
{
	// The card holds the explored state it was last set up with, so OnItemAdded sets the card up
	// before it calls this.
	const bool explored = selectedWidget != nullptr && (selectedWidget->Explored() || allExplored);
	SetActive(exploredDescriptionState, explored);
	SetActive(unexploredDescriptionState, !explored);
	// Without a localization service the key itself is shown.
	const auto text = [this](const std::string& key) { return loc != nullptr ? loc->Get(key) : key; };
	if (monsterNameText)
	{
		monsterNameText->SetText(selectedUnitDef != nullptr ? text(selectedUnitDef->NameLocKey) : "");
	}
	if (descriptionText)
	{
		descriptionText->SetText(selectedUnitDef != nullptr ? text(selectedUnitDef->DescriptionLocKey) : "");
	}
	if (!habitatsText)
	{
		return;
	}
	std::string habitats;
	if (selectedUnitDef != nullptr && catalogue != nullptr)
	{
		for (const std::string& mapId : selectedUnitDef->FoundOnMapIds())
		{
			const Zarnok::MapDef* const* map = catalogue->MapDefDict.Find(mapId);
			if (map == nullptr)
			{
				continue;
			}
			// The separator goes before each name but the first, so two maps read "A, B" and an
			// unknown map id skipped above leaves no stray comma.
			habitats +=
				(habitats.empty() ? "" : ", ") + text(LocalizationKeys::Maps::GetMapNamePath((*map)->SceneName));
		}
	}
	habitatsText->SetText(habitats);
}

bool BestiaryScreen::IsExplored(const Zarnok::UnitDef& unit) const
{
	return allExplored || (bestiary != nullptr && bestiary->MonsterIsExplored(unit.Id));
}

// Reacts only to a part of the selected monster and keeps the selection, where Refresh would jump
// to the first card.
void BestiaryScreen::OnItemAdded(M::ItemAddResult result)
{
	if (selectedWidget == nullptr || selectedUnitDef == nullptr || catalogue == nullptr || !result.ItemId)
	{
		return;
	}
	// The same id is looked up twice: the item row tells the type, the part row tells which
	// monster it belongs to.
	const Zarnok::ItemDef* const* item = catalogue->ItemDefDict.Find(*result.ItemId);
	const Zarnok::MonsterPartDef* const* part = catalogue->MonsterPartDefDict.Find(*result.ItemId);
	if (item == nullptr || (*item)->ItemType != Zarnok::ItemType::MonsterPart || part == nullptr ||
	    (*part)->MonsterUnitId != selectedUnitDef->Id)
	{
		return;
	}
	// Reuses the settings the card already shows, and reads the config only if it has no preview.
	const PreviewSettings settings = selectedWidget->Preview() != nullptr
	                                     ? selectedWidget->Preview()->Settings()
	                                     : SettingsOf(widgetsPreviewsConfig, selectedUnitDef->Id);
	// The first owned part may turn the monster from silhouette to explored, so the card, the
	// model and the description follow along with the counts.
	selectedWidget->Setup(*selectedUnitDef, settings, IsExplored(*selectedUnitDef));
	Update3DPreview();
	UpdateDescription();
	UpdatePartWidgets();
}

void BestiaryScreen::OnClose()
{
	if (flow != nullptr)
	{
		flow->GoBack();
	}
}

} // namespace Zarnok::UI
