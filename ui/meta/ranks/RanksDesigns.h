#pragma once

#include "platform/core/ConfigAsset.h"
#include "platform/math/Color.h"
#include "platform/runtime/Enum.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarnok::UI
{

enum class RankDisplayState : int32_t
{
	Unachieved = 0,
	Achieved = 1,
};
ZARNOK_DESCRIBE_ENUM(RankDisplayState, Unachieved, Achieved);

enum class RankRewardDisplayState : int32_t
{
	Locked = 0,
	Available = 1,
	Claimed = 2,
};
ZARNOK_DESCRIBE_ENUM(RankRewardDisplayState, Locked, Available, Claimed);

/// The look of a rank badge in one state.
struct RankDisplayDesign
{
	RankDisplayState state = RankDisplayState::Unachieved;
	platform::math::Color backColor = platform::math::Color::White();
	platform::math::Color iconColor = platform::math::Color::White();
	platform::math::Color nameColor = platform::math::Color::White();
};

/// The look of a rank reward card in one state.
struct RankRewardDisplayDesign
{
	RankRewardDisplayState state = RankRewardDisplayState::Locked;
	platform::math::Color infoColor = platform::math::Color::White();
	bool enableGlow = false;
	platform::math::Color backColor = platform::math::Color::White();
	platform::math::Color frameColor = platform::math::Color::White();
	platform::math::Color previewColor = platform::math::Color::White();
	platform::math::Color hintTextColor = platform::math::Color::White();
	platform::math::Color hintFillColor = platform::math::Color::White();
	std::string hintLocKey;
};

/// The looks of the rank badges and reward cards (the design asset "Singleton/RanksRewardsWidgetsDesignsContainer");
/// every state needs its record.
class RanksRewardsWidgetsDesignsContainer : public platform::core::ConfigAsset
{
public:
	/// Registers the asset and its records as document types (once).
	static void RegisterTypes();

	/// The first design of the state. Throws std::runtime_error "Missing <type> matching state '<state>'!" when
	/// there is none.
	const RankDisplayDesign& Get(RankDisplayState state) const;
	const RankRewardDisplayDesign& Get(RankRewardDisplayState state) const;

private:
	std::vector<RankRewardDisplayDesign> rewardsDisplayDesigns;
	std::vector<RankDisplayDesign> ranksDisplayDesigns;
};

} // namespace Zarnok::UI
