/*
 * Describes the UI classes to the type registry and the document system, so that documents can
 * name them and set their fields. Shared base classes are registered as types only; concrete
 * components go through RegisterComponent and link to their base, whose fields are thus described
 * once. Each field pairs the name used in documents with a class member, and the two often differ.
 * RegisterUiComponentTypes is the entry point and runs the whole list a single time.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIEffects.h"

namespace platform::ui
{

using core::DocumentTypeBuilder;
using core::DocumentTypes;

/// Friend of the registered types: field registration needs their private members.
struct UiTypeRegistration
{
	// Registers a type without making it a component, for classes that serve only as a base of
	// others. The result is a builder, so fields chain onto it just as they do for components.
	template <class T>
	static DocumentTypeBuilder<T> Base(const char* shortName, const char* fullName)
	{
		return DocumentTypeBuilder<T>(runtime::TypeRegistry::Register<T>(shortName, fullName));
	}

	// Bases come first: each class named in a .Base link further down has been registered by then.
	// Keep that order when adding a type.
	static void Register()
	{
		// The quoted names are what documents contain, so a member can be renamed freely while
		// changing a string breaks existing documents. Here "material" is stored in materialName,
		// a name and not a material object.
		Base<Graphic>("Graphic", "Platform.UI.Graphic")
			.Field("color", &Graphic::color)
			.Field("raycastTarget", &Graphic::raycastTarget)
			.Field("material", &Graphic::materialName);
		// Button, Toggle, InputField and Slider all get "interactable" through this one entry.
		Base<Selectable>("Selectable", "Platform.UI.Selectable").Field("interactable", &Selectable::interactable);
		// Reached by the row and column groups through the class below, and by the grid directly.
		Base<LayoutGroup>("LayoutGroup", "Platform.UI.LayoutGroup")
			.Field("childAlignment", &LayoutGroup::childAlignment);
		using Row = HorizontalOrVerticalLayoutGroup;
		// Holds everything the horizontal and vertical groups have in common. The document names
		// carry a "child" prefix that most of the members lack, as in "childControlWidth" for
		// controlWidth.
		Base<Row>("HorizontalOrVerticalLayoutGroup", "Platform.UI.HorizontalOrVerticalLayoutGroup")
			.Base<LayoutGroup>()
			.Field("spacing", &Row::spacing)
			.Field("childForceExpandWidth", &Row::forceExpandWidth)
			.Field("childForceExpandHeight", &Row::forceExpandHeight)
			.Field("childControlWidth", &Row::controlWidth)
			.Field("childControlHeight", &Row::controlHeight)
			.Field("childScaleWidth", &Row::scaleWidth)
			.Field("childScaleHeight", &Row::scaleHeight)
			.Field("reverseArrangement", &Row::reverse);

		// Colour, raycast target and material come from the Graphic link, so only the image's own
		// settings are listed. "alphaHitTestMinimumThreshold" is stored in alphaHitThreshold.
		DocumentTypes::RegisterComponent<Image>("Image", "Platform.UI.Image")
			.Base<Graphic>()
			// "type" names the component in a document.
			.Field("imageType", &Image::type)
			.Field("fillMethod", &Image::fillMethod)
			.Field("fillAmount", &Image::fillAmount)
			.Field("fillOrigin", &Image::fillOrigin)
			.Field("fillClockwise", &Image::fillClockwise)
			.Field("preserveAspect", &Image::preserveAspect)
			.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
			.Field("alphaHitTestMinimumThreshold", &Image::alphaHitThreshold);
		// The document gives a texture name, not a file or an object; the renderer finds the
		// texture registered under that name.
		DocumentTypes::RegisterComponent<RawImage>("RawImage", "Platform.UI.RawImage")
			.Base<Graphic>()
			.Field("texture", &RawImage::textureName);
		// Adds nothing of its own, but still needs an entry to be usable by name in a document.
		DocumentTypes::RegisterComponent<RaycastOnlyGraphic>("RaycastOnlyGraphic", "Platform.UI.RaycastOnlyGraphic")
			.Base<Graphic>();
		DocumentTypes::RegisterComponent<Text>("Text", "Platform.UI.Text")
			.Base<Graphic>()
			.Field("text", &Text::text)
			.Field("fontSize", &Text::fontSize)
			.Field("richText", &Text::richText)
			.Field("alignment", &Text::alignment)
			.Field("wordWrap", &Text::wordWrap)
			.Field("overflow", &Text::overflow);
		DocumentTypes::RegisterComponent<Button>("Button", "Platform.UI.Button").Base<Selectable>();
		DocumentTypes::RegisterComponent<Toggle>("Toggle", "Platform.UI.Toggle")
			.Base<Selectable>()
			.Field("isOn", &Toggle::isOn);
		DocumentTypes::RegisterComponent<InputField>("InputField", "Platform.UI.InputField")
			.Base<Selectable>()
			.Field("characterLimit", &InputField::characterLimit);
		// Not linked to Selectable, so unlike the toggles themselves a group has no "interactable"
		// field.
		DocumentTypes::RegisterComponent<ToggleGroup>("ToggleGroup", "Platform.UI.ToggleGroup")
			.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
		DocumentTypes::RegisterComponent<Slider>("Slider", "Platform.UI.Slider")
			.Base<Selectable>()
			.Field("minValue", &Slider::minValue)
			.Field("maxValue", &Slider::maxValue)
			.Field("wholeNumbers", &Slider::wholeNumbers)
			.Field("value", &Slider::value);
		DocumentTypes::RegisterComponent<ScrollRect>("ScrollRect", "Platform.UI.ScrollRect")
			.Field("horizontal", &ScrollRect::horizontal)
			.Field("vertical", &ScrollRect::vertical)
			.Field("movementType", &ScrollRect::movementType)
			.Field("inertia", &ScrollRect::inertia)
			.Field("decelerationRate", &ScrollRect::decelerationRate);

		DocumentTypes::RegisterComponent<Canvas>("Canvas", "Platform.UI.Canvas")
			.Field("renderMode", &Canvas::renderMode)
			.Field("sortingOrder", &Canvas::sortingOrder)
			.Field("overrideSorting", &Canvas::overrideSorting)
			.Field("planeDistance", &Canvas::planeDistance)
			.Field("sortingLayerName", &Canvas::sortingLayerName)
			.Field("pixelPerfect", &Canvas::pixelPerfect)
			.Field("targetDisplay", &Canvas::targetDisplay);
		// Three names differ from their members: "uiScaleMode" is mode, "matchWidthOrHeight" is
		// match and "scaleFactor" is constantScale.
		DocumentTypes::RegisterComponent<CanvasScaler>("CanvasScaler", "Platform.UI.CanvasScaler")
			.Field("uiScaleMode", &CanvasScaler::mode)
			.Field("referenceResolution", &CanvasScaler::referenceResolution)
			.Field("matchWidthOrHeight", &CanvasScaler::match)
			.Field("scaleFactor", &CanvasScaler::constantScale)
			.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
		// This "interactable" is the group's own member, separate from the field of the same name
		// on Selectable.
		DocumentTypes::RegisterComponent<CanvasGroup>("CanvasGroup", "Platform.UI.CanvasGroup")
			.Field("alpha", &CanvasGroup::alpha)
			.Field("interactable", &CanvasGroup::interactable)
			.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
			.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
		DocumentTypes::RegisterComponent<GraphicRaycaster>("GraphicRaycaster", "Platform.UI.GraphicRaycaster")
			.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
		// The document name states the unit, pixels, which the member dragThreshold leaves out.
		DocumentTypes::RegisterComponent<EventSystem>("EventSystem", "Platform.UI.EventSystem")
			.Field("pixelDragThreshold", &EventSystem::dragThreshold);
		// Has no fields here: a document can only add the component, not configure it.
		DocumentTypes::RegisterComponent<RectMask2D>("RectMask2D", "Platform.UI.RectMask2D");

		// This group and the vertical one have no fields of their own. "childAlignment" reaches
		// them over two links, through Row to LayoutGroup.
		DocumentTypes::RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup",
		                                                        "Platform.UI.HorizontalLayoutGroup")
			.Base<Row>();
		DocumentTypes::RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup", "Platform.UI.VerticalLayoutGroup")
			.Base<Row>();
		// Links straight to LayoutGroup and bypasses Row. Its "spacing" is therefore a separate
		// member, and the "childControl" and "childForceExpand" fields do not apply to a grid.
		DocumentTypes::RegisterComponent<GridLayoutGroup>("GridLayoutGroup", "Platform.UI.GridLayoutGroup")
			.Base<LayoutGroup>()
			.Field("cellSize", &GridLayoutGroup::cellSize)
			.Field("spacing", &GridLayoutGroup::spacing)
			.Field("startCorner", &GridLayoutGroup::startCorner)
			.Field("startAxis", &GridLayoutGroup::startAxis)
			.Field("constraint", &GridLayoutGroup::constraint)
			.Field("constraintCount", &GridLayoutGroup::constraintCount);
		// Stands alone without a base: these settings belong to the element being laid out, not to
		// the group that arranges it.
		DocumentTypes::RegisterComponent<LayoutElement>("LayoutElement", "Platform.UI.LayoutElement")
			.Field("minWidth", &LayoutElement::minWidth)
			.Field("minHeight", &LayoutElement::minHeight)
			.Field("preferredWidth", &LayoutElement::preferredWidth)
			.Field("preferredHeight", &LayoutElement::preferredHeight)
			.Field("flexibleWidth", &LayoutElement::flexibleWidth)
			.Field("flexibleHeight", &LayoutElement::flexibleHeight)
			.Field("layoutPriority", &LayoutElement::layoutPriority)
			.Field("ignoreLayout", &LayoutElement::ignoreLayout);
		DocumentTypes::RegisterComponent<ContentSizeFitter>("ContentSizeFitter", "Platform.UI.ContentSizeFitter")
			.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
			.Field("verticalFit", &ContentSizeFitter::verticalFit);
		DocumentTypes::RegisterComponent<UIShine>("UIShine", "Platform.UI.UIShine").Field("factor", &UIShine::factor);
		DocumentTypes::RegisterComponent<UIGrayscale>("UIGrayscale", "Platform.UI.UIGrayscale")
			.Field("strength", &UIGrayscale::strength);
	}
};

void RegisterUiComponentTypes()
{
	// A local static is initialised on the first call only, and the language makes concurrent
	// first calls wait for it. Should Register throw, the static counts as uninitialised and the
	// next call runs the whole list again.
	static const bool registered = []
	{
		UiTypeRegistration::Register();
		// The value carries no meaning; it only gives the static something to hold.
		return true;
	}();
	(void)registered;
}

} // namespace platform::ui
