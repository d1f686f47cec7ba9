/*
 * Lifts UI elements out of their screens for a tutorial and puts them back afterwards. Highlight
 * moves the target under highlightedParent, leaves a placeholder in its old slot so that the
 * layout there keeps its shape, and records in datas what PutBack needs to undo this. Dehighlight
 * and DehighlightAll both go through PutBack, and the tint goes off once datas is empty. Clicks on
 * the anywhere and skip buttons are passed on as events from Start until OnDestroy.
 */
#include "ui/meta/TutorialHighlightOverlay.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "ui/meta/RectTransformExtensions.h"

#include <algorithm>
#include <stdexcept>

namespace Zarnok::UI
{

void TutorialHighlightOverlay::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<TutorialHighlightOverlay>("TutorialHighlightOverlay",
		                                                                           "Zarnok.UI.TutorialHighlightOverlay")
			.Field("highlightedParent", &TutorialHighlightOverlay::highlightedParent)
			.Field("tintTransform", &TutorialHighlightOverlay::tintTransform)
			.Field("tintImage", &TutorialHighlightOverlay::tintImage)
			.Field("tintColors", &TutorialHighlightOverlay::tintColors)
			.Field("tintFadeDuration", &TutorialHighlightOverlay::tintFadeDuration)
			.Field("tintFadeEase", &TutorialHighlightOverlay::tintFadeEase)
			.Field("anywhereButton", &TutorialHighlightOverlay::anywhereButton)
			.Field("skipControlsTransform", &TutorialHighlightOverlay::skipControlsTransform)
			.Field("skipButton", &TutorialHighlightOverlay::skipButton)
			.Field("skipToggle", &TutorialHighlightOverlay::skipToggle);
		return true;
	}();
	(void)registered;
}

void TutorialHighlightOverlay::Highlight(platform::ui::RectTransform& target)
{
	// Lifting twice would record the highlight parent as the original one, and the element could
	// not return to its old place. The throw comes before anything is changed.
	if (IsHighlighted(target))
	{
		throw std::invalid_argument("TutorialHighlightOverlay: " + target.Object().Name() + " is lifted already");
	}
	auto* parent = dynamic_cast<platform::ui::RectTransform*>(target.Parent());
	// Placement and slot are read before the move, which overwrites them.
	const RectTransformSnapshot snapshot = RectTransformExtensions::GetSnapshot(target);
	const int siblingIndex = target.SiblingIndex();
	platform::ui::LayoutElement* element = target.Object().GetComponent<platform::ui::LayoutElement>();

	platform::ui::RectTransform& placeholder =
		platform::ui::CreateRect(PlaceholderPrefix + target.Object().Name(), nullptr);
	if (platform::core::SceneObject* above = highlightedParent.Get())
	{
		MoveKeepingPlace(target, above->GetTransform());
	}
	placeholder.SetParent(parent, false);
	RectTransformExtensions::SetSnapshot(placeholder, snapshot);
	if (element != nullptr)
	{
		element->SetEnabled(false);
		// The placeholder asks the layout for the same space as the target did. Mimic does not
		// copy the enabled flag, so it is set separately.
		auto& stand = placeholder.Object().AddComponent<platform::ui::LayoutElement>();
		LayoutElementExtensions::Mimic(stand, *element);
		stand.SetEnabled(true);
	}
	// In A, B, target, C the target has index 2. Lifting it leaves A, B, C, and the placeholder
	// set to 2 gives A, B, placeholder, C. The index counts among the parent's children, so the
	// parent must be set first.
	placeholder.SetSiblingIndex(siblingIndex);
	datas.push_back({&target, siblingIndex, element, parent, &placeholder, snapshot});
	SetTint(true);
}

void TutorialHighlightOverlay::Dehighlight(platform::ui::RectTransform& target)
{
	const auto found = std::find_if(datas.begin(), datas.end(), [&target](const RectTransformHighlightData& data)
	                                { return data.target.Get() == &target; });
	if (found == datas.end())
	{
		return;
	}
	// Must come before erase, which would invalidate the entry it reads.
	PutBack(*found);
	datas.erase(found);
	SetTint(!datas.empty());
}

void TutorialHighlightOverlay::DehighlightAll()
{
	for (const RectTransformHighlightData& data : datas)
	{
		PutBack(data);
	}
	datas.clear();
	// With nothing lifted an active tint would only block the screens beneath.
	SetTint(false);
}

bool TutorialHighlightOverlay::IsHighlighted(const platform::ui::RectTransform& target) const
{
	return std::any_of(datas.begin(), datas.end(),
	                   [&target](const RectTransformHighlightData& data) { return data.target.Get() == &target; });
}

void TutorialHighlightOverlay::SetTransparencyImmediate(bool isTransparent)
{
	if (platform::ui::Image* image = tintImage.Get())
	{
		// Position 0 of tintColors is the transparent end and 1 the full tint; the animated
		// version uses the same two ends.
		image->SetColor(tintColors.Evaluate(isTransparent ? 0.0f : 1.0f));
	}
}

void TutorialHighlightOverlay::SetTransparencyAnimated(bool isTransparent)
{
	if (platform::ui::Image* image = tintImage.Get())
	{
		platform::tween::DOColor(*image, tintColors.Evaluate(isTransparent ? 0.0f : 1.0f), tintFadeDuration)
			->SetEase(tintFadeEase);
	}
}

void TutorialHighlightOverlay::AlignSkipControls(platform::math::Vector2 anchorsMin,
                                                 platform::math::Vector2 anchorsMax, platform::math::Vector2 pivot,
                                                 platform::math::Vector2 anchoredPosition)
{
	if (platform::ui::RectTransform* controls =
	        skipControlsTransform.Get() != nullptr ? platform::ui::RectOf(*skipControlsTransform.Get()) : nullptr)
	{
		controls->SetAnchorMin(anchorsMin);
		controls->SetAnchorMax(anchorsMax);
		controls->SetPivot(pivot);
		controls->SetAnchoredPosition(anchoredPosition);
	}
}

void TutorialHighlightOverlay::Start()
{
	if (platform::ui::Button* button = anywhereButton.Get())
	{
		button->OnClick().AddListener(platform::runtime::BindMethod<&TutorialHighlightOverlay::OnClickAnywhere>(this));
	}
	if (platform::ui::Button* button = skipButton.Get())
	{
		button->OnClick().AddListener(platform::runtime::BindMethod<&TutorialHighlightOverlay::OnClickSkip>(this));
	}
}

void TutorialHighlightOverlay::OnDestroy()
{
	if (platform::ui::Button* button = anywhereButton.Get())
	{
		// Binding the same method and object again gives a delegate that matches the one added in
		// Start. It must be removed because it refers to this overlay, which the button may
		// outlive.
		button->OnClick().RemoveListener(
			platform::runtime::BindMethod<&TutorialHighlightOverlay::OnClickAnywhere>(this));
	}
	if (platform::ui::Button* button = skipButton.Get())
	{
		button->OnClick().RemoveListener(platform::runtime::BindMethod<&TutorialHighlightOverlay::OnClickSkip>(this));
	}
}

void TutorialHighlightOverlay::OnClickAnywhere()
{
	onClickAnywhere.Raise();
}

void TutorialHighlightOverlay::OnClickSkip()
{
	const platform::ui::Toggle* toggle = skipToggle.Get();
	onClickSkip.Raise(toggle != nullptr && toggle->IsOn());
}

void TutorialHighlightOverlay::PutBack(const RectTransformHighlightData& data)
{
	if (platform::ui::RectTransform* placeholder = data.placeholderTransform.Get())
	{
		// Removed at once, so that the sibling index set below counts only the real children. This
		// happens even when the target itself is gone.
		platform::core::EngineObject::DestroyNow(placeholder->Object());
	}
	platform::ui::RectTransform* target = data.target.Get();
	if (target == nullptr)
	{
		return;
	}
	// Order matters: reparenting that keeps the world place changes the local values, so the
	// snapshot is written after it, and the sibling index only makes sense under the original
	// parent.
	target->SetParent(data.originalParent.Get(), true);
	RectTransformExtensions::SetSnapshot(*target, data.snapshot);
	target->SetSiblingIndex(data.siblingIndex);
	if (platform::ui::LayoutElement* element = data.layoutElement.Get())
	{
		element->SetEnabled(true);
	}
}

void TutorialHighlightOverlay::MoveKeepingPlace(platform::ui::RectTransform& target, platform::core::Transform& parent)
{
	// Read under the old parent, because the writes below change both place and size.
	const platform::math::Vector3 onScreen = target.Position();
	const platform::math::Rect size = target.GetRect();
	target.SetParent(&parent, true);
	// Anchored at one point, so the new parent's size does not resize it; the world write becomes its anchored
	// position at the refresh.
	target.SetAnchorMin({0.5f, 0.5f});
	target.SetAnchorMax({0.5f, 0.5f});
	// With both anchors at one point the size delta is the size itself. A target stretched over a
	// 400 wide parent with a delta of -20 is 380 wide, so 380 is written.
	target.SetSizeDelta({size.width, size.height});
	target.SetPosition(onScreen);
	target.Refresh();
}

void TutorialHighlightOverlay::SetTint(bool active) const
{
	if (platform::core::SceneObject* tint = tintTransform.Get())
	{
		tint->SetActive(active);
	}
}

} // namespace Zarnok::UI
