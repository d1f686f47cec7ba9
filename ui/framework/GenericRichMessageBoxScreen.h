#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/runtime/Format.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/framework/IGui.h"

#include <functional>
#include <span>
#include <string>

namespace platform::anim
{
struct AnimationEvent;
} // namespace platform::anim

namespace platform::ui
{
class Text;
}

namespace Zarnok::UI
{

class IMessageBoxView;
class ZarnokGui;

/// The game's message box: a Dialog screen with a caption, a description, an optional icon, up to two buttons and
/// an optional tap-anywhere action, drawn by the IMessageBoxView on its object. Pressing a button (or tapping,
/// when that action is set) hides an auto-hiding box first and then runs the action; a box with auto-hide off
/// stays open. Hidden boxes are reused by the next box of the same template. Main thread.
class GenericRichMessageBoxScreen final : public platform::core::Component,
										  public IGenericMessageBoxScreen,
										  public platform::ui::IPointerDownHandler
{
public:
	using Action = std::function<void()>;

	/// Used instead of GenericMessageBoxDef::DefaultTemplate when not empty (the start-up sets it).
	static inline std::string DefaultTemplateOverride;
	/// The template of boxes that show the player's identity (the start-up sets it).
	static inline std::string DefaultTemplatePlayerIdOverride;

	/// Raised when the box hides or closes itself.
	Event<> OnClose;
	/// Raised whenever the box's object is disabled.
	Event<GenericRichMessageBoxScreen&> OnHide;

	/// Shows and sets up a box from def (auto-hide as def says); null (logged "Screen is null!!!") when its
	/// template cannot be made.
	static GenericRichMessageBoxScreen* Show(ZarnokGui& gui, const GenericMessageBoxDef& def);
	/// The same with auto-hide off: the box stays open after a button.
	static GenericRichMessageBoxScreen* ShowError(ZarnokGui& gui, GenericMessageBoxDef def);
	/// Only opens the box of templateName (see GetTemplateName) on the Dialog layer; the caller runs Setup and
	/// SetAutoHide. Null when the template cannot be made.
	static GenericRichMessageBoxScreen* Show(ZarnokGui& gui, const std::string& templateName);
	/// DefaultTemplateOverride for the default template name when the override is set; otherwise name.
	static std::string GetTemplateName(const std::string& name);

	/// Fills the view from def (actions, identity line, cannot-close flag); missing button actions do nothing.
	void Setup(const GenericMessageBoxDef& def);
	/// The caption (description) becomes format with its {n} placeholders replaced; bad or missing indexes leave
	/// the text unformatted.
	void SetComplexCaption(std::string_view format, std::span<const platform::runtime::FormatArg> parameters);
	void SetComplexDescription(std::string_view format, std::span<const platform::runtime::FormatArg> parameters);
	/// Sets auto-hide; with delayToInvert > 0 (unscaled seconds) it flips once that time has passed.
	void SetAutoHide(bool isAutoHide, float delayToInvert);
	/// Auto-hide is on and no opening animation blocks it.
	bool IsAutoHide() const { return isAutoHide && !IsHIdeBlockedByAnim(); }
	/// The box's animator plays and one of its clip's events has blocked hiding (a clip that starts with
	/// "OnAnimEventBlockAutoHide" blocks from the wake on). While blocked, buttons run their actions and the box
	/// stays; Close does nothing.
	bool IsHIdeBlockedByAnim() const;
	/// Animation events of the box's clips ("OnAnimEventBlockAutoHide", "OnAnimEventUnblockAutoHide").
	void OnAnimEventBlockAutoHide(const platform::anim::AnimationEvent& event);
	void OnAnimEventUnblockAutoHide(const platform::anim::AnimationEvent& event);

	void OnPressA();
	void OnPressB();
	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	/// Closes (destroys) an auto-hiding box and raises OnClose; otherwise nothing.
	void Close();
	IMessageBoxView* ViewModel() const { return view; }
	/// Sound played when the box opens; empty for none.
	const std::string& EnableSound() const { return enableSound; }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	friend struct FrameworkDocumentTypes;

	void HideSelf();
	platform::core::Routine InvertAutoHideAfter(float delay);

	ZarnokGui* gui = nullptr;
	IMessageBoxView* view = nullptr;
	std::string enableSound;
	platform::core::Handle<platform::ui::Text> playerId;
	platform::core::Handle<platform::core::SceneObject> playerIdContainer;
	platform::core::Handle<platform::core::SceneObject> buttonA;
	platform::core::Handle<platform::core::SceneObject> buttonB;
	Action onPressA;
	Action onPressB;
	Action onTapAnywhere;
	bool isAutoHide = true;
	bool isHideBlockedByAnim = false;
};

} // namespace Zarnok::UI
