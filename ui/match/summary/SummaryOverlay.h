#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/meta/AScreen.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::core
{
class SceneObject;
}
namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok
{
class BattleStatisticsManager;
class Definitions;
class MatchResultsManager;
class PlayersManager;
class UnitsManager;
} // namespace Zarnok

namespace Zarnok::UI
{

struct RaidKiller;
struct SummaryTexts;

/// The end of a raid for the local player: the outcome in its colours with its sound, who killed the hero with
/// what, and the raid's statistics. Read again from the raid's managers each time it is enabled; the raid's end
/// opens it while the units still stand. Main thread only.
class SummaryOverlay final : public AScreen
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Text> resultText;
	std::vector<platform::core::Handle<platform::ui::Image>> resultSprites;
	platform::core::Handle<platform::core::SceneObject> killerInfoObject;
	platform::core::Handle<platform::ui::Text> killerNameText;
	platform::core::Handle<platform::core::SceneObject> usedWeaponObject;
	platform::core::Handle<platform::ui::Text> usedWeaponText;
	platform::core::Handle<platform::ui::Text> timeText;
	platform::core::Handle<platform::ui::Text> chestsText;
	platform::core::Handle<platform::ui::Text> damageDealtText;
	platform::core::Handle<platform::ui::Text> damageReceivedText;
	platform::core::Handle<platform::ui::Text> killedMonstersText;
	platform::core::Handle<platform::ui::Text> killedPlayersText;
	platform::math::Color extractedColor = platform::math::Color::Green();
	platform::math::Color extractedColor2 = platform::math::Color::Green();
	platform::math::Color killedColor = platform::math::Color::Red();
	platform::math::Color killedColor2 = platform::math::Color::Red();

	/// The result, the killer and the statistics from the raid's managers; what is missing shows as a raid without
	/// it (no results: a death; no statistics: zeros).
	void Refresh();
	/// Writes texts into the labels, colours the result and plays its cue ("ui_raid_success" or
	/// "ui_raid_failure") at volume 1. A killer's nickname is never parsed as markup.
	void Show(const SummaryTexts& texts);

protected:
	/// Asserts that the template set every label and both objects.
	void Awake() override;
	void OnEnable() override;

private:
	/// The unit that dealt the fatal hit, while it is one of the raid's live units; none otherwise.
	std::optional<RaidKiller> FindKiller() const;

	platform::core::Handle<BattleStatisticsManager> statistics;
	platform::core::Handle<MatchResultsManager> results;
	platform::core::Handle<PlayersManager> players;
	platform::core::Handle<UnitsManager> units;
	std::shared_ptr<const Definitions> defs;
};

} // namespace Zarnok::UI
