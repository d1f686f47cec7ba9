/*
 * Builds the screen manager on one persistent object and publishes it through the container.
 * MakeGui adds the runtime before the manager, because the manager is then given the font and
 * sprites that the runtime provides. RegisterGui sets the message box template names before it
 * makes the manager.
 */
#include "ui/framework/GuiStartup.h"

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiInputModule.h"
#include "shell/core/Container.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/UiRuntime.h"
#include "ui/framework/ZarnokGui.h"

namespace Zarnok::UI
{

ZarnokGui& MakeGui()
{
	platform::core::SceneObject& host = platform::core::SceneObject::CreatePersistent("ZarnokGui");
	const UiRuntime& runtime = host.AddComponent<UiRuntime>();
	// The one event system of every scene: screens and dialogs persist across scenes with it.
	host.AddComponent<platform::ui::EventSystem>();
	host.AddComponent<platform::ui::UiInputModule>();
	ZarnokGui& gui = host.AddComponent<ZarnokGui>();
	gui.SetDefaultFont(runtime.DefaultFont());
	gui.SetSprites(&runtime.Sprites());
	return gui;
}

void RegisterGui(DependencyInjectionCore::Container& container)
{
	RegisterFrameworkTypes();
	GenericRichMessageBoxScreen::DefaultTemplateOverride = "GenericRichMessageBoxScreen";
	GenericRichMessageBoxScreen::DefaultTemplatePlayerIdOverride = "GenericRichMessageBoxScreen";
	ZarnokGui& gui = MakeGui();
	container.RegisterInstance<ZarnokGui>(platform::core::Handle<ZarnokGui>(&gui));
	// Same object as in the registration above, so code asking for IGui and code asking for
	// ZarnokGui work on one set of screens.
	container.RegisterInstance<IGui, ZarnokGui>(platform::core::Handle<ZarnokGui>(&gui));
}

} // namespace Zarnok::UI
