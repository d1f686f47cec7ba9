#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui
{
class Button;
class Image;
class Text;
} // namespace platform::ui

namespace OlvernLib::UI
{
class Bar;
}

namespace TavrikLib::SharedLogic::Modules
{
class ProgressionModule;
}

namespace Zarnok
{
class Definitions;
struct RankDef;
} // namespace Zarnok

namespace Zarnok::UI
{

/// The player's rank: its name and the progress toward the next rank ("{0}/{1}", or "{0} (max)" at the top rank),
/// kept up to date while enabled. A tap opens the profile. Its own screen template, which the navigation shows on the
/// Overlay layer.
class UserRankWidget final : public AScreen
{
public:
	static constexpr const char* DefaultPointsFormat = "{0}/{1}";
	static constexpr const char* MaxPointsFormat = "{0} (max)";

	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::ui::Text> valueText;
	/// The filled image the progress bar moves (fill amount 0..1).
	platform::core::Handle<platform::ui::Image> progressFill;
	platform::core::Handle<platform::ui::Button> button;

	OlvernLib::UI::Bar* ProgressBar() const;

	void OnClick();
	void OnRankChanged(std::string rankId);
	/// Fill = points past the rank's requirement over the points between it and the next rank (0..1; 0 when both
	/// ranks need the same points; full at the top rank).
	void OnRankPointsGained(int32_t totalPoints, int32_t gainedPoints);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	const Zarnok::RankDef* FindRank(const std::optional<std::string>& rankId) const;

	std::shared_ptr<TavrikLib::SharedLogic::Modules::ProgressionModule> progression;
	std::shared_ptr<const Zarnok::Definitions> ranks;
	platform::core::Handle<OlvernLib::UI::Bar> progressBar;
};

} // namespace Zarnok::UI
