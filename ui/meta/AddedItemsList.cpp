/*
 * Fills a list with one text row per item, rebuilt from nothing on each call, and switches such a
 * list between a centred and a scrolling layout. The row builder takes its item catalogue and
 * texts from SetServices or, when neither was given, from the root container. The aligner works
 * apart from it: its caller decides the mode, and it changes whichever of its layout parts are
 * set. Both become usable in templates once the registration function has run.
 */
#include "ui/meta/AddedItemsList.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

#include <string>

namespace Zarnok::UI
{

void PlainAddedItemsList::SetServices(std::shared_ptr<const Zarnok::Definitions> catalogue,
                                      std::shared_ptr<TavrikLib::Localization::ILocalization> texts)
{
	definitions = std::move(catalogue);
	loc = std::move(texts);
}

void PlainAddedItemsList::ShowSelected(const std::vector<TavrikLib::SharedLogic::Modules::ItemData>& items)
{
	// The container is asked only when both services are missing. If SetServices gave just one,
	// the other stays empty and the names fall back as below.
	if (definitions == nullptr && loc == nullptr)
	{
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		definitions = container.Resolve<Zarnok::Definitions>();
		loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	}
	// The rows must be destroyed at once, because the loop ends when the child count reaches zero;
	// a deferred destroy would leave the count unchanged.
	while (GetTransform().ChildCount() > 0)
	{
		platform::core::EngineObject::DestroyNow(GetTransform().GetChild(0).Object());
	}
	for (const TavrikLib::SharedLogic::Modules::ItemData& item : items)
	{
		const std::string id = item.ItemId.value_or("");
		std::string name = id;
		// The name falls back in steps: the localized text, then the raw localization key when
		// there are no texts, then the item id when the catalogue is missing or lacks the item.
		if (const Zarnok::ItemDef* const* def = definitions != nullptr ? definitions->ItemDefDict.Find(id) : nullptr)
		{
			name = loc != nullptr ? loc->Get((*def)->NameLocKey) : (*def)->NameLocKey;
		}
		platform::ui::RectTransform& row = platform::ui::CreateRect(id, &GetTransform());
		row.SetSizeDelta({rowWidth, rowHeight});
		// A parent layout group sizes its children from these preferred values, so they repeat the
		// size set on the rect.
		auto& element = row.Object().AddComponent<platform::ui::LayoutElement>();
		element.SetPreferredWidth(rowWidth);
		element.SetPreferredHeight(rowHeight);
		auto& label = row.Object().AddComponent<platform::ui::Text>();
		label.SetFontSize(30);
		label.SetAlignment(platform::ui::TextAnchor::MiddleCenter);
		// Markup characters in a name or id are shown as they are, not read as formatting.
		label.SetRichText(false);
		// An unknown item with id "scrap" and count 3 reads "scrap x3".
		label.SetText(name + " x" + std::to_string(item.Count));
	}
}

void LayoutAligner::AlignGroup(bool alignCenter)
{
	if (platform::ui::HorizontalLayoutGroup* layout = group.Get())
	{
		layout->SetChildAlignment(alignCenter ? platform::ui::TextAnchor::MiddleCenter
		                                      : platform::ui::TextAnchor::MiddleLeft);
		// Centred items keep together in the middle; forced expansion would share the spare width
		// among them and spread them apart.
		layout->SetChildForceExpandWidth(!alignCenter);
		layout->SetChildForceExpandHeight(!alignCenter);
	}
	platform::ui::ContentSizeFitter* fitter = sizeFitter.Get();
	if (fitter == nullptr)
	{
		return;
	}
	// The fitter has to release the width before it is set below, or its next layout pass would
	// put the preferred width back.
	fitter->SetHorizontalFit(alignCenter ? platform::ui::ContentSizeFitter::FitMode::Unconstrained
	                                     : platform::ui::ContentSizeFitter::FitMode::PreferredSize);
	const platform::ui::RectTransform* view = scrollView ? platform::ui::RectOf(*scrollView.Get()) : nullptr;
	platform::ui::RectTransform* fitted = platform::ui::RectOf(fitter->Object());
	if (alignCenter && view != nullptr && fitted != nullptr)
	{
		// The content becomes as wide as the view, so centring in it also centres the items in the
		// view. Without a view or a fitted rect the width stays as it was.
		fitted->SetSizeWithCurrentAnchors(platform::ui::Axis::Horizontal, view->GetRect().width);
	}
}

void RegisterAddedItemsTypes()
{
	// The static initializer runs once, so repeated calls register nothing twice.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		DocumentTypes::RegisterComponent<PlainAddedItemsList>("PlainAddedItemsList", "Zarnok.UI.PlainAddedItemsList")
			.Field("rowWidth", &PlainAddedItemsList::rowWidth)
			.Field("rowHeight", &PlainAddedItemsList::rowHeight);
		DocumentTypes::RegisterComponent<LayoutAligner>("LayoutAligner", "Zarnok.UI.LayoutAligner")
			.Field("scrollView", &LayoutAligner::scrollView)
			.Field("group", &LayoutAligner::group)
			.Field("sizeFitter", &LayoutAligner::sizeFitter);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
