/*
 * Tells the document system how to build the bestiary screen and its two kinds of widget, binding
 * each field name to a public member. A function-local static holds the result of a lambda, so the
 * work runs on the first call and later calls return at once. The types these widgets and the
 * monster models depend on are registered in the same pass.
 */
#include "ui/meta/bestiary/BestiaryTypes.h"

#include "match/combat/weapons/WeaponComponentTypes.h"
#include "platform/core/DocumentTypes.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/bestiary/BestiaryScreen.h"
#include "ui/meta/bestiary/MonsterPartWidget.h"
#include "ui/meta/bestiary/MonsterPreviewSettingsConfig.h"
#include "ui/meta/bestiary/MonsterWidget.h"

namespace Zarnok::UI
{

// May be called from several places: the language runs the static's initializer once, even with
// concurrent first calls, and tries again on the next call if it threw.
void RegisterBestiaryTypes()
{
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		NewButton::RegisterTypes();
		MonsterPreviewSettingsConfig::RegisterTypes();
		// The monster models carry meshes, the unit visuals and their weapon view.
		platform::render::RegisterRenderComponentTypes();
		RegisterWeaponComponentTypes();
		// The strings are the names documents use, so renaming a member leaves them valid, while
		// changing a string breaks documents written with the old one.
		DocumentTypes::RegisterComponent<MonsterWidget>("MonsterWidget", "Zarnok.UI.MonsterWidget")
			.Field("previewImage", &MonsterWidget::previewImage)
			.Field("nameText", &MonsterWidget::nameText)
			.Field("selectionObject", &MonsterWidget::selectionObject)
			.Field("button", &MonsterWidget::button)
			.Field("backgroundImage", &MonsterWidget::backgroundImage)
			.Field("lockObject", &MonsterWidget::lockObject)
			.Field("allPartsObject", &MonsterWidget::allPartsObject)
			.Field("newObject", &MonsterWidget::newObject)
			.Field("exploredBackgroundColor", &MonsterWidget::exploredBackgroundColor)
			.Field("unexploredBackgroundColor", &MonsterWidget::unexploredBackgroundColor)
			.Field("unexploredFillColor", &MonsterWidget::unexploredFillColor);
		// Only the handles are bound; the services and the part definition come later, through
		// Inject and Setup.
		DocumentTypes::RegisterComponent<MonsterPartWidget>("MonsterPartWidget", "Zarnok.UI.MonsterPartWidget")
			.Field("iconImage", &MonsterPartWidget::iconImage)
			.Field("countText", &MonsterPartWidget::countText)
			.Field("button", &MonsterPartWidget::button);
		// Awake reads the templates, hosts, preview image, fill colour and passive turning values
		// once, so they must be filled in before the screen wakes.
		DocumentTypes::RegisterComponent<BestiaryScreen>("BestiaryScreen", "Zarnok.UI.BestiaryScreen")
			.Field("monsterWidgetTemplate", &BestiaryScreen::monsterWidgetTemplate)
			.Field("monsterWidgetsHost", &BestiaryScreen::monsterWidgetsHost)
			.Field("monsterNameText", &BestiaryScreen::monsterNameText)
			.Field("descriptionText", &BestiaryScreen::descriptionText)
			.Field("habitatsText", &BestiaryScreen::habitatsText)
			.Field("previewImage", &BestiaryScreen::previewImage)
			.Field("lockObject", &BestiaryScreen::lockObject)
			.Field("exploredDescriptionState", &BestiaryScreen::exploredDescriptionState)
			.Field("unexploredDescriptionState", &BestiaryScreen::unexploredDescriptionState)
			.Field("partWidgetTemplate", &BestiaryScreen::partWidgetTemplate)
			.Field("partWidgetsHost", &BestiaryScreen::partWidgetsHost)
			.Field("allPartsCollectedState", &BestiaryScreen::allPartsCollectedState)
			.Field("infoState", &BestiaryScreen::infoState)
			.Field("closeButton", &BestiaryScreen::closeButton)
			.Field("unexploredFillColor", &BestiaryScreen::unexploredFillColor)
			.Field("unexploredAnimation", &BestiaryScreen::unexploredAnimation)
			.Field("unexploredRotation", &BestiaryScreen::unexploredRotation)
			.Field("passiveRotateSpeed", &BestiaryScreen::passiveRotateSpeed)
			.Field("passiveRotationDelay", &BestiaryScreen::passiveRotationDelay);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
