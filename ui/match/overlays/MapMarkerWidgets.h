#pragma once

#include "platform/core/Handle.h"
#include "ui/framework/ScreenWidgetPool.h"
#include "ui/framework/toolkit/MarkerWidget.h"

#include <memory>

namespace platform::core
{
class Transform;
}

namespace platform::ui
{
class Text;
}

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok::UI
{

/// The local hero's marker on the map: facingPivot turns with the hero's facing.
class HeroMapMarkerWidget final : public OlvernLib::UI::MarkerWidget, public OlvernLib::UI::IFacingDisplayerWidget
{
public:
	/// Set in the template; its rotation about the screen axis is minus the facing.
	platform::core::Handle<platform::core::Transform> facingPivot;

	/// angle: degrees, 0 along world +Z, positive towards +X.
	void DisplayFacing(float angle) override;
};

/// An extraction zone's marker on the map, with the zone's localised name.
class ExtractionMapMarkerWidget final : public OlvernLib::UI::MarkerWidget
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Text> nameText;

	/// For an extraction entry: nameText shows its zone's name; anything else changes nothing.
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;

protected:
	/// Resolves the localisation from the root container; asserts that the template set nameText.
	void Awake() override;

private:
	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;
};

/// Hero map markers made from a template.
class HeroMapMarkerWidgetPool final : public ScreenWidgetPool<HeroMapMarkerWidget>
{
};

/// Extraction map markers made from a template.
class ExtractionMapMarkerWidgetPool final : public ScreenWidgetPool<ExtractionMapMarkerWidget>
{
};

} // namespace Zarnok::UI
