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

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{
class Definitions;
}

namespace Zarnok::UI
{

class MapsDesignsContainer;
class SpritesDatabase;

/// The card of a rank's reward (an item, a map or a recipe) with a locked, available or claimed look. Its
/// services come from the root container on first use. Main thread.
class RankRewardDisplay final : public platform::core::Component
{
public:
	platform::core::Handle<platform::core::SceneObject> glowGroup;
	platform::core::Handle<platform::ui::Image> previewImage;
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::ui::Text> hintText;
	platform::core::Handle<platform::ui::Image> hintFillImage;
	platform::core::Handle<platform::ui::Image> hintFillImage_Claimed;
	std::vector<platform::core::Handle<platform::ui::Image>> backImages;
	std::vector<platform::core::Handle<platform::ui::Image>> frameImages;

	/// The first reward of the rank: a map's picture and name from its design, an item's or recipe's from the
	/// item table (a currency's larger "_reward" picture). Throws std::runtime_error when the rank has no reward
	/// or the item is unknown.
	void DisplayContent(const std::string& rankId);
	/// Throws std::runtime_error when the designs have no record of the state.
	void DisplayState(RankRewardDisplayState state);

private:
	void ResolveDependencies();
	std::string Text(const std::string& key) const;

	bool dependenciesResolved = false;
	std::shared_ptr<RanksRewardsWidgetsDesignsContainer> designs;
	std::shared_ptr<MapsDesignsContainer> mapsDesigns;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;
	const SpritesDatabase* sprites = nullptr;
};

} // namespace Zarnok::UI
