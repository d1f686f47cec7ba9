/*
 * Drives the loading screen: enabling it empties the bar and picks a random hint, and later calls
 * move the bar. The bar's right anchor is the one store of the progress, so SetProgress writes it
 * and Progress reads it back.
 */
#include "ui/meta/SceneLoadingWindow.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"

#include <algorithm>
#include <random>

namespace Zarnok::UI
{

void SceneLoadingWindow::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<SceneLoadingWindow>("SceneLoadingWindow",
		                                                                     "Zarnok.UI.SceneLoadingWindow")
			.Field("hintText", &SceneLoadingWindow::hintText)
			.Field("hintKeys", &SceneLoadingWindow::hintKeys)
			.Field("progressBar", &SceneLoadingWindow::progressBar);
		return true;
	}();
	(void)registered;
}

void SceneLoadingWindow::OnEnable()
{
	AScreen::OnEnable();
	SetProgress(0.0f);
	// Needed before the pick: with no keys, size() - 1 would wrap round to the largest size_t.
	if (hintKeys.empty())
	{
		hintKey.clear();
		return;
	}
	// A hint is a cosmetic pick: no seeded game state depends on it.
	static std::minstd_rand picks{std::random_device{}()};
	hintKey = hintKeys[std::uniform_int_distribution<std::size_t>(0, hintKeys.size() - 1)(picks)];
	if (platform::ui::Text* text = hintText.Get())
	{
		// Without localization the raw key is shown.
		text->SetText(loc != nullptr ? loc->Get(hintKey) : hintKey);
	}
}

void SceneLoadingWindow::AnimateIn(std::function<void()> onAnimationFinished)
{
	if (platform::ui::CanvasGroup* group = Group())
	{
		group->SetAlpha(1.0f);
	}
	// Runs before AnimateIn returns; calling an empty std::function would throw.
	if (onAnimationFinished)
	{
		onAnimationFinished();
	}
}

void SceneLoadingWindow::SetProgress(float progress)
{
	if (platform::ui::Image* bar = progressBar.Get())
	{
		platform::ui::RectTransform& rect = bar->Rect();
		// The y anchor is kept. A progress of 0.25 puts the right anchor at a quarter of the
		// parent's width, and 1.3 is held at 1.
		rect.SetAnchorMax({std::clamp(progress, 0.0f, 1.0f), rect.AnchorMax().y});
	}
}

float SceneLoadingWindow::Progress() const
{
	const platform::ui::Image* bar = progressBar.Get();
	return bar != nullptr ? bar->Rect().AnchorMax().x : 0.0f;
}

} // namespace Zarnok::UI
