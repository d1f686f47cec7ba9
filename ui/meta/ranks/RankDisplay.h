#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/meta/ranks/RanksDesigns.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok
{
class Definitions;
struct RankDef;
} // namespace Zarnok

namespace Zarnok::UI
{

/// A rank badge: the rank's place on the ladder (the lowest is 1), the points it needs and an achieved look.
/// Its services come from the root container on first use. Main thread.
class RankDisplay final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Image> backImage;
	platform::core::Handle<platform::ui::Image> iconImage;
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::ui::Text> pointsText;
	/// Optional: the line to the next badge.
	platform::core::Handle<platform::ui::Image> connectorImage;

	/// Throws std::runtime_error for a rank the definitions lack.
	void SetContent(const std::string& rankId);
	/// Throws std::runtime_error when the designs have no record of the state.
	void SetState(RankDisplayState state);

private:
	void ResolveDependencies();

	bool dependenciesResolved = false;
	std::shared_ptr<RanksRewardsWidgetsDesignsContainer> designs;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::vector<const Zarnok::RankDef*> ranksSorted;
};

} // namespace Zarnok::UI
