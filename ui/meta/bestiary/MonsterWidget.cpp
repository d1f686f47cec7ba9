/*
 * Fills a monster card from a unit definition and the bestiary's state, and passes its taps on.
 * Setup and Awake both go through Inject, so whichever runs first makes the services, the fill
 * material and the preview ready. OnDisable destroys the model and OnEnable does not bring it
 * back, so a card shown again needs another Setup.
 */
#include "ui/meta/bestiary/MonsterWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/BestiaryModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/widgets/UI3DImage.h"
#include "ui/meta/NewButton.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void MonsterWidget::Setup(const Zarnok::UnitDef& unit, const PreviewSettings& cameraSettings, bool isExplored)
{
	Inject();
	// Kept as a pointer, so the definition must outlive the card's use of it.
	unitDef = &unit;
	explored = isExplored;
	if (nameText)
	{
		nameText->SetText(localization != nullptr ? localization->Get(unit.NameLocKey) : unit.NameLocKey);
	}
	if (preview && definitions != nullptr)
	{
		model.Show(*preview, unit, *definitions, cameraSettings, explored, fill);
	}
	if (backgroundImage)
	{
		backgroundImage->SetColor(explored ? exploredBackgroundColor : unexploredBackgroundColor);
	}
	if (lockObject)
	{
		lockObject->SetActive(!explored);
	}
	if (allPartsObject)
	{
		allPartsObject->SetActive(bestiary != nullptr && bestiary->AllPartsCollected(unit.Id));
	}
	if (newObject)
	{
		newObject->SetActive(bestiary != nullptr && bestiary->IsNew(unit.Id));
	}
}

void MonsterWidget::DisplaySelected(bool selected)
{
	if (selectionObject)
	{
		selectionObject->SetActive(selected);
	}
}

void MonsterWidget::ThrowClickEvent()
{
	ClickEvent.Raise(this);
	if (newObject)
	{
		// Only the card's object is switched off; the bestiary is not told here, so a later Setup
		// shows the mark again while IsNew holds.
		newObject->SetActive(false);
	}
}

void MonsterWidget::Awake()
{
	Inject();
}

void MonsterWidget::Inject()
{
	if (dependenciesResolved)
	{
		return;
	}
	// Set before resolving, so a service that comes back null is not looked up again; Setup copes
	// with each missing one.
	dependenciesResolved = true;
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	bestiary = container.Resolve<TavrikLib::SharedLogic::Modules::BestiaryModule>();
	definitions = container.Resolve<Zarnok::Definitions>();
	// Made once from the colour of this moment; changing unexploredFillColor later does not reach
	// it.
	fill = MonsterPreview::SilhouetteMaterial(unexploredFillColor);
	if (previewImage)
	{
		preview = &previewImage->Object().AddComponent<UI3DImage>();
		preview->SetRawImage(previewImage.Get());
	}
}

void MonsterWidget::OnEnable()
{
	if (button)
	{
		button->OnClick().AddListener(BindMethod<&MonsterWidget::ThrowClickEvent>(this));
	}
}

void MonsterWidget::OnDisable()
{
	if (button)
	{
		button->OnClick().RemoveListener(BindMethod<&MonsterWidget::ThrowClickEvent>(this));
	}
	model.Clear();
}

} // namespace Zarnok::UI
