#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/framework/toolkit/ChildComponentPool.h"
#include "ui/meta/AScreen.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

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

class RankRewardWidget;

/// The rank ladder as a row: a badge per rank in ascending order and, for every rank but the lowest, the card of
/// its reward. A bar runs along the row to the player's points, reaching each badge with its rank; the hint
/// counts the rewards to claim. Tapping an achieved, unclaimed reward claims it. Main thread.
class RankRewardsScreen final : public AScreen
{
public:
	enum class HintMode : int32_t
	{
		AnyAvailable = 0,
		NextIsLocked = 1,
		AllComplete = 2,
	};

	/// The row's widgets are copies of the template under widgetsParent, after its first child.
	platform::core::Handle<RankRewardWidget> widgetTemplate;
	platform::core::Handle<platform::core::SceneObject> widgetsParent;
	/// A filled image along the row.
	platform::core::Handle<platform::ui::Image> currentProgressBar;
	platform::core::Handle<platform::ui::Text> currentPointsText;
	platform::core::Handle<platform::ui::Text> hintText;
	platform::math::Color hintHighlightColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

	/// The row, lowest rank first.
	std::span<RankRewardWidget* const> Widgets() const { return widgetsInstances; }
	HintMode Mode() const { return hintMode; }
	/// The bar's fill at points: each rank's badge at its place, linear between badges, full at the top rank.
	float GetProgressFill(int32_t points) const;

	void OnClickReward(RankRewardWidget* widget);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void CreateWidgets();
	void ReleaseWidgets();
	void OnRankPointsGained(int32_t totalAmount, int32_t gainedAmount);
	void OnRewardClaimed(std::string rankId);
	void UpdateHintMode();

	std::shared_ptr<TavrikLib::SharedLogic::Modules::ProgressionModule> progression;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::vector<const Zarnok::RankDef*> observedRanksDefs;
	float progressFillDelta = 1.0f;
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<RankRewardWidget>> pool;
	std::vector<RankRewardWidget*> widgetsInstances;
	HintMode hintMode = HintMode::AnyAvailable;
};

} // namespace Zarnok::UI
