/*
 * Draws one module slot in one of three modes: empty, fitted or placeholder. Each mode sets all
 * the layers through Show and replaces or removes the button's listeners, so modes can follow one
 * another in any order on a reused widget. Empty and fitted slots are also coloured by module
 * type. The selection frames are separate: changing the mode leaves them alone, and SetSelected
 * touches nothing else.
 */
#include "ui/meta/equipment/EquipmentModuleWidget.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/ModulesTypesDesignContainer.h"
#include "ui/meta/NewButton.h"

namespace Zarnok::UI
{

void EquipmentModuleWidget::RegisterTypes()
{
	static const bool registered = []
	{
		// Templates bind by these strings and not by the member names: "_selectors" fills
		// selectors.
		platform::core::DocumentTypes::RegisterComponent<EquipmentModuleWidget>("EquipmentModuleWidget",
		                                                                        "Zarnok.UI.EquipmentModuleWidget")
			.Field("backImage", &EquipmentModuleWidget::backImage)
			.Field("iconImage", &EquipmentModuleWidget::iconImage)
			.Field("typeiconImage", &EquipmentModuleWidget::typeiconImage)
			.Field("emptyiconImage", &EquipmentModuleWidget::emptyiconImage)
			.Field("frameImage", &EquipmentModuleWidget::frameImage)
			.Field("button", &EquipmentModuleWidget::button)
			.Field("_selectors", &EquipmentModuleWidget::selectors);
		return true;
	}();
	(void)registered;
}

void EquipmentModuleWidget::DisplayEmpty(Zarnok::WeaponModuleType type)
{
	ApplyColorsOf(type);
	Show(false, false, true, true);
	ReportClicks("", type);
}

void EquipmentModuleWidget::DisplayEquipped(const std::string& moduleDefId, const std::string& allocatedId)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	// The same id is looked up in two tables: the item definition gives the icon, the module
	// definition the type. Either can be missing without affecting the other.
	const Zarnok::ItemDef* const* item = defs != nullptr ? defs->ItemDefDict.Find(moduleDefId) : nullptr;
	const Zarnok::WeaponModuleDef* const* module = defs != nullptr ? defs->WeaponModuleDefDict.Find(moduleDefId) : nullptr;
	if (platform::ui::Image* icon = iconImage.Get(); icon != nullptr && item != nullptr)
	{
		const auto gui = container.Resolve<ZarnokGui>();
		const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
		icon->SetSprite(sprites != nullptr ? sprites->GetSprite((*item)->IconName) : nullptr);
	}
	// An unknown module falls back to NONE, which then selects the colours and is also the type
	// reported on a tap.
	const Zarnok::WeaponModuleType type = module != nullptr ? (*module)->Type : Zarnok::WeaponModuleType::NONE;
	ApplyColorsOf(type);
	Show(true, false, false, true);
	ReportClicks(allocatedId, type);
}

void EquipmentModuleWidget::DisplayPlaceholder()
{
	Show(false, true, false, false);
	if (NewButton* target = button.Get())
	{
		// A widget that showed a module before would otherwise keep reporting that module's id
		// when tapped.
		target->OnClick().RemoveAllListeners();
	}
}

void EquipmentModuleWidget::SetSelected(bool selected)
{
	for (const platform::core::Handle<platform::ui::Image>& frame : selectors)
	{
		if (frame.Get() != nullptr)
		{
			frame->SetEnabled(selected);
		}
	}
}

void EquipmentModuleWidget::ApplyColors(const ModuleTypeDesign& design)
{
	const auto paint = [](const platform::core::Handle<platform::ui::Image>& image, const platform::math::Color& color)
	{
		if (image.Get() != nullptr)
		{
			image->SetColor(color);
		}
	};
	// The module's icon and the empty icon are not tinted here, so they keep their own colours.
	paint(backImage, design.backColor);
	paint(frameImage, design.mainColor);
	paint(typeiconImage, design.mainColor);
}

void EquipmentModuleWidget::ApplyColorsOf(Zarnok::WeaponModuleType type)
{
	const auto designs = DependencyInjectionCore::ContainerHolder::Container().Resolve<ModulesTypesDesignContainer>();
	const ModuleTypeDesign* design = designs != nullptr ? designs->GetDesign(type) : nullptr;
	// With no design the images keep the colours last applied, for instance those of the previous
	// module type.
	if (design != nullptr)
	{
		ApplyColors(*design);
	}
}

void EquipmentModuleWidget::Show(bool icon, bool typeIcon, bool emptyIcon, bool back)
{
	const auto show = [](const platform::core::Handle<platform::ui::Image>& image, bool on)
	{
		if (image.Get() != nullptr)
		{
			image->Object().SetActive(on);
		}
	};
	show(iconImage, icon);
	show(typeiconImage, typeIcon);
	show(emptyiconImage, emptyIcon);
	// The back is switched at its image, while the other three layers are switched at their scene
	// object. Whatever else belongs to the back's object therefore stays active when the back is
	// hidden.
	if (platform::ui::Image* image = backImage.Get())
	{
		image->SetEnabled(back);
	}
}

void EquipmentModuleWidget::ReportClicks(std::string allocatedId, Zarnok::WeaponModuleType type)
{
	if (NewButton* target = button.Get())
	{
		// Clearing first keeps a single handler per button; without it, DisplayEmpty followed by
		// DisplayEquipped would make one tap raise both slots' events. It also drops listeners
		// that other code put on this button.
		target->OnClick().RemoveAllListeners();
		// The handler owns its copy of the id, because it runs long after the parameter is gone.
		// It captures this, so the widget has to outlive the listener.
		target->OnClick().AddListener(platform::runtime::Delegate<void()>::FromCallable(
			[this, id = std::move(allocatedId), type]
			{
				onTapped.Raise();
				OnModuleClicked.Raise(id, type);
			}));
	}
}

} // namespace Zarnok::UI
