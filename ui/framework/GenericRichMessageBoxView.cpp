/*
 * Writes a message box's texts straight into its labels and decides which of its buttons and icon
 * are visible. Each handle is looked up at the moment of use and a missing target is skipped, so a
 * template may leave parts out. The setters can run in any order, but UpdateView belongs after
 * them, since it derives button visibility from the label texts and uses the stored sprite name.
 */
#include "ui/framework/GenericRichMessageBoxView.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/SpritesDatabase.h"

namespace Zarnok::UI
{

void GenericRichMessageBoxView::SetLabel(const platform::core::Handle<platform::ui::Text>& label,
                                         const std::string& text)
{
	if (platform::ui::Text* found = label.Get())
	{
		found->SetText(text);
	}
}

bool GenericRichMessageBoxView::HasText(const platform::core::Handle<platform::ui::Text>& label)
{
	const platform::ui::Text* found = label.Get();
	return found != nullptr && !found->GetText().empty();
}

void GenericRichMessageBoxView::SetCaption(const std::string& text)
{
	SetLabel(caption, text);
}

void GenericRichMessageBoxView::SetDescription(const std::string& text)
{
	SetLabel(description, text);
}

// Unlike SetButtonB, this leaves the button object alone; it is switched on or off at the next
// UpdateView.
void GenericRichMessageBoxView::SetButtonA(const std::string& label)
{
	SetLabel(buttonLabelA, label);
}

void GenericRichMessageBoxView::SetButtonB(const std::string& label)
{
	SetLabel(buttonLabelB, label);
	if (platform::core::SceneObject* button = buttonB.Get())
	{
		button->SetActive(!label.empty());
	}
}

void GenericRichMessageBoxView::ShowDescription(bool show)
{
	if (platform::ui::Text* found = description.Get())
	{
		found->Object().SetActive(show);
	}
}

void GenericRichMessageBoxView::UpdateView()
{
	platform::ui::Image* image = icon.Get();
	if (!sprite.empty() && image != nullptr && sprites != nullptr)
	{
		image->SetOverrideSprite(sprites->GetSprite(sprite));
		image->Object().SetActive(true);
	}
	// Visibility is read back from the label, so a button whose label is missing is switched off
	// too.
	if (platform::core::SceneObject* button = buttonA.Get())
	{
		button->SetActive(HasText(buttonLabelA));
	}
	if (platform::core::SceneObject* button = buttonB.Get())
	{
		button->SetActive(HasText(buttonLabelB));
	}
}

bool GenericRichMessageBoxView::HaveActiveBtn() const
{
	if (const platform::core::SceneObject* button = buttonA.Get(); button != nullptr && button->ActiveInHierarchy())
	{
		return true;
	}
	const platform::core::SceneObject* other = buttonB.Get();
	return other != nullptr && other->ActiveInHierarchy();
}

} // namespace Zarnok::UI
