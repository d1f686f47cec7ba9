#pragma once

#include "platform/core/Handle.h"
#include "ui/match/markers/HUDMarkerWidget.h"

#include <memory>

namespace platform::ui
{
class RectTransform;
class Text;
} // namespace platform::ui
namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok::UI
{

class UITweenerGroup;

/// An objective's hint over it; off screen a pin points toward it. Main thread only.
class ObjectiveMarkerWidget final : public HUDMarkerWidget, public OlvernLib::UI::IAngleDisplayerWidget
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::RectTransform> pinPivot;
	platform::core::Handle<platform::ui::Text> hintText;
	platform::core::Handle<UITweenerGroup> popUpAnimator;

	int SortingOrder() const override { return 1; }
	/// The localised hint (the key itself without a localisation); the pop-up plays once.
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
	void SwitchMode(OlvernLib::UI::MarkerModes mode) override;
	void DisplayAngle(float angle) override;

protected:
	void Awake() override;

private:
	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;
};

} // namespace Zarnok::UI
