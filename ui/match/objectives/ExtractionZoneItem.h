#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace Zarnok
{
class ExtractionZone;
}

namespace Zarnok::UI
{

/// One row of the objectives overlay's zone list: "EXFIL" with the zone's two-digit number and its object's name,
/// and a warning sign while somebody's capture of the zone has begun. Main thread only.
class ExtractionZoneItem final : public platform::core::Component
{
public:
	static constexpr std::string_view IndexFormat = "#00";
	static constexpr std::string_view NameFormat = "EXFIL{0} {1}";

	/// Set in the template; the sprites are atlas names ("hud_pin").
	platform::core::Handle<platform::ui::Text> nameLabel;
	platform::core::Handle<platform::ui::Image> warningIcon;
	std::string warningOffSprite;
	std::string warningOnSprite;
	/// Scene references no step changes.
	platform::core::Handle<platform::ui::Text> statusLabel;
	platform::core::Handle<platform::ui::Image> statusIcon;

	/// Follows zone from now on; index counts from 0 (shown from 01).
	void Bind(ExtractionZone& zone, int index);
	/// The warning sign of the bound zone's contest.
	void UpdateDisplay();
	ExtractionZone* Target() const { return target.Get(); }

protected:
	void LateUpdate() override;

private:
	void ShowWarning(bool on);

	platform::core::Handle<ExtractionZone> target;
	bool hasTarget = false;
	/// The sign shown; none before the first display.
	std::optional<bool> warningShown;
};

} // namespace Zarnok::UI
