/*
 * Opens message boxes through ZarnokGui, fills their view and runs the caller's actions when a
 * button or the box is pressed. Show opens the box and stores the gui pointer, then Setup sends
 * the texts to the view and copies the actions into the box. Without a view the texts are skipped
 * but the actions still work. Presses go through HideSelf, which asks IsAutoHide, a combination of
 * the isAutoHide flag and the animation block. The gui is not owned and has to outlive the boxes
 * that point to it.
 */
#include "ui/framework/GenericRichMessageBoxScreen.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/framework/GenericRichMessageBoxView.h"
#include "ui/framework/PlayerIdentity.h"
#include "ui/framework/ZarnokGui.h"

#include <algorithm>
#include <utility>

namespace Zarnok::UI
{
namespace
{

/// "ID: " and the short id when known, else the player GUID; empty when neither is known.
std::string IdentityLine(const PlayerIdentity& identity)
{
	// Zero and negative short ids count as unknown: 42 gives "ID: 42", while 0 falls through to
	// the GUID.
	if (identity.ShortId > 0)
	{
		return "ID: " + std::to_string(identity.ShortId);
	}
	if (!identity.PlayerId.IsEmpty())
	{
		return "ID: " + identity.PlayerId.ToString();
	}
	return {};
}

constexpr const char* BlockAutoHideEvent = "OnAnimEventBlockAutoHide";

/// True when the clip the animator opens with (the first layer's default state) calls BlockAutoHideEvent.
bool OpeningClipBlocksAutoHide(const platform::anim::Animator* animator)
{
	const platform::anim::AnimatorController* controller = animator != nullptr ? animator->Controller() : nullptr;
	if (controller == nullptr || controller->Layers.empty())
	{
		return false;
	}
	const platform::anim::AnimatorLayer& layer = controller->Layers.front();
	// The default state is an index that may be negative or past the end, and a layer without
	// states fails here too.
	if (layer.DefaultState < 0 || layer.DefaultState >= static_cast<int>(layer.States.size()))
	{
		return false;
	}
	const std::shared_ptr<const platform::anim::AnimationClip>& clip = layer.States[layer.DefaultState].Clip;
	return clip != nullptr && std::any_of(clip->Events.begin(), clip->Events.end(),
	                                      [](const platform::anim::AnimationEvent& event)
	                                      { return event.FunctionName == BlockAutoHideEvent; });
}

/// The first layer still plays: a looping state, a state before its end, or a transition.
bool IsPlaying(const platform::anim::Animator& animator)
{
	if (!animator.IsActiveAndEnabled())
	{
		return false;
	}
	const std::optional<platform::anim::AnimatorStateInfo> state = animator.GetCurrentStateInfo(0);
	// A one-shot state at normalized time 0.4 still plays and at 1.0 has ended. A looping state
	// never ends by time, so it counts as playing throughout.
	return animator.IsInTransition(0) || (state && (state->Loop || state->NormalizedTime < 1.0f));
}

void SetText(const platform::core::Handle<platform::ui::Text>& label, const std::string& text)
{
	if (platform::ui::Text* found = label.Get())
	{
		found->SetText(text);
	}
}

platform::ui::Button* ButtonOn(const platform::core::Handle<platform::core::SceneObject>& button)
{
	platform::core::SceneObject* object = button.Get();
	return object != nullptr ? object->GetComponent<platform::ui::Button>() : nullptr;
}

} // namespace

GenericRichMessageBoxScreen* GenericRichMessageBoxScreen::Show(ZarnokGui& gui, const GenericMessageBoxDef& def)
{
	GenericRichMessageBoxScreen* box = Show(gui, def.Template);
	if (box == nullptr)
	{
		platform::core::Log::Error("Screen is null!!!");
		return nullptr;
	}
	box->Setup(def);
	// Setup does not touch this flag, and a reused box would otherwise keep the setting of the box
	// shown before.
	box->isAutoHide = def.AutoHide;
	return box;
}

GenericRichMessageBoxScreen* GenericRichMessageBoxScreen::ShowError(ZarnokGui& gui, GenericMessageBoxDef def)
{
	// The def is a by-value copy, so these overrides do not reach the caller's object.
	def.ShowIdentity = false;
	def.CantClose = false;
	def.AutoHide = false;
	return Show(gui, def);
}

GenericRichMessageBoxScreen* GenericRichMessageBoxScreen::Show(ZarnokGui& gui, const std::string& templateName)
{
	GenericRichMessageBoxScreen* box =
		gui.Show<GenericRichMessageBoxScreen>(GetTemplateName(templateName), GuiScreenType::Dialog, false);
	if (box != nullptr)
	{
		// Has to be set before Setup, which takes the sprites and the identity source from it;
		// HideSelf and Close do nothing while it is null.
		box->gui = &gui;
	}
	return box;
}

std::string GenericRichMessageBoxScreen::GetTemplateName(const std::string& name)
{
	return name == GenericMessageBoxDef::DefaultTemplate && !DefaultTemplateOverride.empty() ? DefaultTemplateOverride
	                                                                                         : name;
}

void GenericRichMessageBoxScreen::Awake()
{
	view = GetComponent<IMessageBoxView>();
	// Looks ahead in the clip because its event fires only once the animation runs; a press before
	// that would otherwise hide the box.
	isHideBlockedByAnim = OpeningClipBlocksAutoHide(GetComponent<platform::anim::Animator>());
	if (platform::ui::Button* control = ButtonOn(buttonA))
	{
		// Connected here and not in Setup, since Setup runs again on a reused box and would add a
		// second listener, running the action twice per press.
		control->OnClick().AddPersistentListener(
			platform::runtime::BindMethod<&GenericRichMessageBoxScreen::OnPressA>(this));
	}
	if (platform::ui::Button* control = ButtonOn(buttonB))
	{
		control->OnClick().AddPersistentListener(
			platform::runtime::BindMethod<&GenericRichMessageBoxScreen::OnPressB>(this));
	}
}

void GenericRichMessageBoxScreen::OnEnable()
{
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (!enableSound.empty() && audio != nullptr)
	{
		audio->Play2D(enableSound, 1.0f);
	}
}

void GenericRichMessageBoxScreen::OnDisable()
{
	OnHide.Raise(*this);
}

void GenericRichMessageBoxScreen::Setup(const GenericMessageBoxDef& def)
{
	if (view != nullptr)
	{
		if (auto* rich = dynamic_cast<GenericRichMessageBoxView*>(view); rich != nullptr && gui != nullptr)
		{
			// The sprites go in before SetIcon below, which is given just a sprite name.
			rich->SetSprites(gui->Sprites());
		}
		// Shown first because a reused box may have had its description hidden; an empty text
		// hides it again below.
		view->ShowDescription(true);
		view->SetCaption(def.Caption);
		view->SetDescription(def.Description);
		if (def.Description.empty())
		{
			view->ShowDescription(false);
		}
		view->SetIcon(def.Icon);
		view->SetButtonA(def.ButtonALabel);
		view->SetButtonB(def.ButtonBLabel);
		view->SetCantClose(def.CantClose);
	}
	// Assigned even when empty, so actions of an earlier use of the box cannot survive.
	onPressA = def.ButtonAAction;
	onPressB = def.ButtonBAction;
	onTapAnywhere = def.TapAnywhereAction;
	std::string identity;
	if (def.ShowIdentity && gui != nullptr && gui->IdentitySource())
	{
		identity = IdentityLine(gui->IdentitySource()());
	}
	if (platform::core::SceneObject* container = playerIdContainer.Get())
	{
		// An empty identity hides the whole container, and the label is cleared as well.
		container->SetActive(!identity.empty());
	}
	SetText(playerId, identity);
	if (view != nullptr)
	{
		// Comes last so that the view updates with all its values in place.
		view->UpdateView();
	}
}

void GenericRichMessageBoxScreen::SetComplexCaption(std::string_view format,
                                                    std::span<const platform::runtime::FormatArg> parameters)
{
	if (view != nullptr)
	{
		view->SetCaption(platform::runtime::FormatList(format, parameters));
	}
}

void GenericRichMessageBoxScreen::SetComplexDescription(std::string_view format,
                                                        std::span<const platform::runtime::FormatArg> parameters)
{
	if (view != nullptr)
	{
		view->SetDescription(platform::runtime::FormatList(format, parameters));
	}
}

void GenericRichMessageBoxScreen::SetAutoHide(bool autoHide, float delayToInvert)
{
	isAutoHide = autoHide;
	if (delayToInvert > 0.0f)
	{
		// A delay of zero or less starts no routine, leaving the flag as just set.
		StartRoutine(InvertAutoHideAfter(delayToInvert));
	}
}

platform::core::Routine GenericRichMessageBoxScreen::InvertAutoHideAfter(float delay)
{
	float remaining = delay;
	while (remaining > 0.0f)
	{
		// Waiting comes before subtracting, so a positive delay takes at least one frame. A delay
		// of 0.05 with frames of 0.016 runs 0.034, 0.018, 0.002, -0.014 and ends after four.
		// Unscaled time keeps it counting when game time is slowed or stopped.
		co_await platform::core::WaitFrame{};
		remaining -= platform::core::Time::UnscaledDeltaTime();
	}
	isAutoHide = !IsAutoHide();
}

bool GenericRichMessageBoxScreen::IsHIdeBlockedByAnim() const
{
	const platform::anim::Animator* animator = GetComponent<platform::anim::Animator>();
	// The flag alone does not block: once the animation has ended or the animator is disabled,
	// hiding works again even if no unblock event came.
	return isHideBlockedByAnim && animator != nullptr && IsPlaying(*animator);
}

void GenericRichMessageBoxScreen::OnAnimEventBlockAutoHide(const platform::anim::AnimationEvent& /*event*/)
{
	isHideBlockedByAnim = true;
}

void GenericRichMessageBoxScreen::OnAnimEventUnblockAutoHide(const platform::anim::AnimationEvent& /*event*/)
{
	isHideBlockedByAnim = false;
}

void GenericRichMessageBoxScreen::HideSelf()
{
	if (IsAutoHide() && gui != nullptr)
	{
		// Hiding keeps the object for the next box of this template, whereas Close gives it up for
		// good.
		gui->Hide(Object(), false);
		OnClose.Raise();
	}
}

void GenericRichMessageBoxScreen::OnPressA()
{
	// A copy: the action may show a box that reuses this one and replaces its actions.
	const Action action = onPressA;
	HideSelf();
	// Runs whether or not the box was hidden, so a box with auto-hide off still responds to its
	// buttons.
	if (action)
	{
		action();
	}
}

void GenericRichMessageBoxScreen::OnPressB()
{
	// A copy: the action may show a box that reuses this one and replaces its actions.
	const Action action = onPressB;
	HideSelf();
	if (action)
	{
		action();
	}
}

void GenericRichMessageBoxScreen::OnPointerDown(platform::ui::PointerEventData& /*eventData*/)
{
	// Without a tap action a tap changes nothing; in particular it does not dismiss the box.
	if (!onTapAnywhere)
	{
		return;
	}
	// Copied for the same reason as the button actions: hiding or the action itself may lead to
	// this member being replaced.
	const Action action = onTapAnywhere;
	HideSelf();
	action();
}

void GenericRichMessageBoxScreen::Close()
{
	if (IsAutoHide() && gui != nullptr)
	{
		gui->Close(Object());
		OnClose.Raise();
	}
}

} // namespace Zarnok::UI
