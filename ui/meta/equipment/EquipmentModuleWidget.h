#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <string>
#include <vector>

namespace platform::ui
{
class Image;
}

namespace Zarnok::UI
{

class NewButton;
struct ModuleTypeDesign;

/// One module slot of a range weapon in an info box: empty (its kind's icon), a fitted module (the module's icon)
/// or a placeholder of a slot not rolled yet. A tap on an empty or a fitted slot raises the class-wide
/// OnModuleClicked with the module's allocated id (empty for an empty slot) and the slot's kind. Empty and fitted
/// slots take the colours of their kind from the design asset ModulesTypesDesignContainer.
class EquipmentModuleWidget final : public platform::core::Component
{
public:
	/// Registers the component for templates ("EquipmentModuleWidget": "backImage", "iconImage", "typeiconImage",
	/// "emptyiconImage", "frameImage", "button", "_selectors").
	static void RegisterTypes();

	static inline Event<const std::string&, Zarnok::WeaponModuleType> OnModuleClicked;
	/// A tap on this empty or fitted slot (raised before OnModuleClicked).
	Event<> onTapped;

	platform::core::Handle<platform::ui::Image> backImage;
	platform::core::Handle<platform::ui::Image> iconImage;
	platform::core::Handle<platform::ui::Image> typeiconImage;
	platform::core::Handle<platform::ui::Image> emptyiconImage;
	platform::core::Handle<platform::ui::Image> frameImage;
	platform::core::Handle<NewButton> button;
	std::vector<platform::core::Handle<platform::ui::Image>> selectors;

	void DisplayEmpty(Zarnok::WeaponModuleType type);
	void DisplayEquipped(const std::string& moduleDefId, const std::string& allocatedId);
	void DisplayPlaceholder();
	void SetSelected(bool selected);
	/// The back takes the design's back colour, the frame and the kind's icon its main colour.
	void ApplyColors(const ModuleTypeDesign& design);

private:
	void Show(bool icon, bool typeIcon, bool emptyIcon, bool back);
	/// The colours of the kind's design; nothing when the design asset or its default is missing.
	void ApplyColorsOf(Zarnok::WeaponModuleType type);
	/// The button's click handlers become the one raising OnModuleClicked(id, type).
	void ReportClicks(std::string allocatedId, Zarnok::WeaponModuleType type);
};

} // namespace Zarnok::UI
