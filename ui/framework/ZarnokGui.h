#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/CanvasBuilder.h"
#include "ui/framework/IGui.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui
{
class Canvas;
class Font;
} // namespace platform::ui

namespace Zarnok::UI
{

class CanvasGroupFader;
class SpritesDatabase;
struct PlayerIdentity;

/// The game's screen manager. It makes screens from the templates "Screens/<name>" under its main canvas, keeps
/// one record per instance with its layer, and orders them by layer and then by when they were last shown. The
/// newest open dialog (and, while a dialog is open, the newest tooltip) sits on a second canvas drawn above the
/// main one; the pop-up background, last on the main canvas, dims everything beneath it and blocks touches.
/// Hidden screens are kept for reuse, closed ones destroyed. Its canvases and the background live as long as it
/// does. Main thread only; events are raised inside the operation that causes them, before the sort that follows.
class ZarnokGui final : public platform::core::Component, public IGui
{
public:
	/// The record of one screen instance.
	struct GuiScreenData
	{
		/// The template name, also the name of the instance's object.
		std::string Name;
		/// The layer it is on now.
		const GuiScreenType* Type = nullptr;
		ScreenClass Class;
		platform::core::Handle<platform::core::SceneObject> ScreenObject;
		platform::core::Handle<platform::core::Component> Screen;
		/// Higher: shown later.
		int SerialNumber = 0;
	};

	static constexpr const char* TemplateFolder = "Screens/";

	ZarnokGui();
	~ZarnokGui() override;

	/// Template of the pop-up background (its root carries a CanvasGroupFader, for example a PopUpBackgroundAnim);
	/// empty, missing or without a fader: the background is built from optionalPopUpBackgroundSetup. Both are read
	/// when the manager wakes.
	std::string popUpBackgroundTemplate;
	/// Colour of the built pop-up background.
	PopUpBackgroundSetup optionalPopUpBackgroundSetup;
	/// Settings of both canvases (read on their first use); the pop-up canvas sorts 10 above when
	/// overrideSortingOrder.
	CanvasSetup canvasSetup;
	bool overrideSortingOrder = true;

	/// Raised when a full screen is shown: (previous top full screen or null, the new one).
	Event<platform::core::Component*, platform::core::Component*> OnChangeScreen;
	/// Raised for every event of every screen, after the screen's own IScreen hook.
	Event<platform::core::SceneObject&, ScreenEvent> OnScreenEvent;

	/// The font given to texts of new screens that have none, and the sprites of their icons and inline sprites.
	/// [Limit: sprites outlive the manager or are reset first]
	void SetDefaultFont(std::shared_ptr<platform::ui::Font> font) { defaultFont = std::move(font); }
	const std::shared_ptr<platform::ui::Font>& DefaultFont() const { return defaultFont; }
	/// Gives every text under object without a font the default font, and every text the sprites' aspects: done to
	/// each new screen, and to widgets copied later from templates of their own.
	void PrepareTexts(platform::core::SceneObject& object) const;
	void SetSprites(const SpritesDatabase* database) { sprites = database; }
	const SpritesDatabase* Sprites() const { return sprites; }
	/// Where message boxes read the player's identity from; empty: boxes show none.
	void SetIdentitySource(std::function<PlayerIdentity()> source) { identitySource = std::move(source); }
	const std::function<PlayerIdentity()>& IdentitySource() const { return identitySource; }

	using IGui::Close;
	using IGui::Hide;
	using IGui::Show;
	IGenericMessageBoxScreen* Show(const GenericMessageBoxDef& def) override;
	IGenericStatusMessage* ShowStatusMessage(const GuiScreenType& layer) override;
	void Close(IScreen* screen) override;
	platform::core::SceneObject* ShowScreen(std::string_view templateName, const ScreenClass& screenClass,
	                                        const GuiScreenType& layer, bool preload) override;
	platform::core::Component* Find(std::string_view name) const override;
	void Hide(platform::core::SceneObject& screen, bool preload) override;
	void Close(platform::core::SceneObject& screen) override;
	platform::core::Component* TopDialog() const override;
	platform::core::Component* TopScreen() const override;
	bool AnyVisibleDialog() const override;
	/// Nothing: the game's navigation is the flow controller's.
	void GoBack() override {}

	/// The newest active screen of layer, or null.
	platform::core::Component* TopScreenOfType(const GuiScreenType& layer) const override;
	platform::core::Component* TopOverlay() const { return TopScreenOfType(GuiScreenType::Overlay); }
	/// True while a Loading screen is active.
	bool IsLoading() const;
	/// Closes every screen except message boxes that the player cannot close (those stay open and are logged).
	void CloseAllWindows();
	/// Forces T's screen (shown first when there is none) above every other record until ResetFocusScreen.
	template <class T>
	void FocusScreen()
	{
		T* screen = Get<T>();
		if (screen == nullptr)
		{
			screen = Show<T>();
		}
		if (screen != nullptr)
		{
			Focus(screen->Object());
		}
	}
	void ResetFocusScreen(bool sort);
	template <class T>
	bool IsScreenActive() const
	{
		const T* screen = Get<T>();
		return screen != nullptr && screen->Object().ActiveSelf();
	}

	/// The records in sorted order.
	const std::vector<GuiScreenData>& Screens() const { return screens; }
	/// Made on first use.
	platform::ui::Canvas& MainCanvas();
	platform::ui::Canvas& PopUpCanvas();
	CanvasGroupFader& PopUpBackgroundInstance() const { return *popUpBackground; }

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	CanvasGroupFader& MakeBackground() const;
	void Focus(platform::core::SceneObject& screen);
	void SortScreens();
	void SortScreensUnguarded();
	void Send(platform::core::SceneObject& screen, ScreenEvent screenEvent);
	GuiScreenData* FindRecord(const platform::core::SceneObject& screen);
	const GuiScreenData* TopRecord(bool (*onLayer)(const GuiScreenType&)) const;
	/// The record a show of name on layer would reuse, or null.
	GuiScreenData* ReusableRecord(std::string_view name, const GuiScreenType& layer);
	platform::core::SceneObject* MakeScreen(std::string_view templateName, const ScreenClass& screenClass,
	                                        const GuiScreenType& layer);

	/// Shared by every manager: a higher number was shown later.
	static inline int serialNumberCounter = 0;

	std::vector<GuiScreenData> screens;
	platform::core::Handle<platform::core::SceneObject> focusedScreen;
	platform::core::Handle<platform::ui::Canvas> canvas;
	platform::core::Handle<platform::ui::Canvas> popUpCanvas;
	platform::core::Handle<CanvasGroupFader> popUpBackground;
	std::shared_ptr<platform::ui::Font> defaultFont;
	const SpritesDatabase* sprites = nullptr;
	std::function<PlayerIdentity()> identitySource;
};

} // namespace Zarnok::UI
