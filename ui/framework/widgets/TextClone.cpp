/*
 * Start duplicates the source text's object, moves the copy under the target canvas and disables
 * the source text, which remains the place where position and text are read. LateUpdate carries
 * both over, and enabling or disabling this component toggles the copy.
 */
#include "ui/framework/widgets/TextClone.h"

#include "libs/utils/TagRegistry.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/UiTypes.h"

namespace Zarnok::UI
{

void TextClone::RegisterType()
{
	platform::ui::RegisterUiComponentTypes();
	if (platform::runtime::TypeRegistry::Of<TextClone>() == nullptr)
	{
		platform::core::DocumentTypes::RegisterComponent<TextClone>("TextClone", "Zarnok.UI.TextClone")
			.Field("_text", &TextClone::text)
			.Field("_textCanvas", &TextClone::textCanvas)
			.Field("_textCanvasCustomTag", &TextClone::textCanvasCustomTag);
	}
}

void TextClone::Start()
{
	if (!text)
	{
		return;
	}
	RegisterType();
	platform::core::SceneObject& copy = platform::core::Instantiate(text->Object());
	// The copy must not clone itself again.
	for (TextClone* own : copy.GetComponents<TextClone>())
	{
		platform::core::EngineObject::DestroyNow(*own);
	}
	// A canvas set directly wins; the tag is looked up only when there is none.
	if (!textCanvas)
	{
		textCanvas = TavrikLib::Utils::TagRegistry::GetObjectByTag<platform::ui::RectTransform>(textCanvasCustomTag);
	}
	textClone = copy.GetComponent<platform::ui::Text>();
	if (textClone)
	{
		textClone->SetMaterialName("");
	}
	copy.GetTransform().SetParent(textCanvas.Get(), true);
	clone = &copy;
	// Disabled only after the copy was made, so the copy does not take over the disabled state.
	text->SetEnabled(false);
}

void TextClone::LateUpdate()
{
	if (!text || !clone)
	{
		return;
	}
	clone->GetTransform().SetPosition(text->GetTransform().Position());
	// The text is compared first, so an unchanged one is not set again every frame.
	if (textClone && textClone->GetText() != text->GetText())
	{
		textClone->SetText(text->GetText());
	}
}

void TextClone::OnDestroy()
{
	if (textClone)
	{
		platform::core::EngineObject::Destroy(*textClone);
	}
}

void TextClone::SetCloneActive(bool active)
{
	if (clone)
	{
		clone->SetActive(active);
	}
}

} // namespace Zarnok::UI
