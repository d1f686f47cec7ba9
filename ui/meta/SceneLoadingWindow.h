#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <string>
#include <vector>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok::UI
{

/// The window over a scene switch: fully visible at once (no fade), a random hint from hintKeys each time it is
/// shown, and a bar of the switch's progress.
class SceneLoadingWindow final : public AScreen
{
public:
	/// Registers the component for screen templates ("SceneLoadingWindow": "hintText", "hintKeys", "progressBar").
	static void RegisterTypes();

	platform::core::Handle<platform::ui::Text> hintText;
	std::vector<std::string> hintKeys;
	/// The bar's fill, anchored to the left of the bar: its right anchor follows the progress.
	platform::core::Handle<platform::ui::Image> progressBar;

	/// Progress of the switch, 0 to 1 (clamped).
	void SetProgress(float progress);
	float Progress() const;
	/// The key of the hint shown now; empty when there are none.
	const std::string& HintKey() const { return hintKey; }

	void AnimateIn(std::function<void()> onAnimationFinished) override;

protected:
	void OnEnable() override;

private:
	std::string hintKey;
};

} // namespace Zarnok::UI
