#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/modules/DailyRewardsModule.h"

#include <cstdint>
#include <memory>
#include <string>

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

class DailyRewardsWidgetsDesignContainer;
class NewButton;
class SpritesDatabase;

/// A day card of the daily rewards: the day, the reward's name and picture, and a hint strip whose look follows
/// the day's state. Its button raises onClick. Main thread.
class DailyRewardWidget final : public platform::core::Component
{
public:
	platform::core::Handle<NewButton> button;
	platform::core::Handle<platform::ui::Text> dayText;
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::ui::Image> previewImage;
	platform::core::Handle<platform::ui::Image> hintFillImage;
	platform::core::Handle<platform::ui::Text> hintText;
	platform::core::Handle<platform::ui::Image> backImage;
	platform::core::Handle<platform::ui::Image> frameImage;
	platform::core::Handle<platform::core::SceneObject> glowObject;

	Event<DailyRewardWidget*> onClick;

	/// Takes the services from the root container.
	void Initialize();
	/// "Day <n>", the item's name (" x<amount>" above 1) and icon; a recipe shows the item it makes. Throws
	/// std::runtime_error for a day, item or recipe the definitions lack, or an unknown reward type.
	void DisplayContent(int32_t dayIndex);
	/// Applies the state's design. Throws std::runtime_error when there is no design at all.
	void DisplayState(TavrikLib::SharedLogic::Modules::DailyRewardState state);

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnClick() { onClick.Raise(this); }
	std::string Text(const std::string& key) const;

	std::shared_ptr<DailyRewardsWidgetsDesignContainer> designs;
	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	const SpritesDatabase* sprites = nullptr;
};

} // namespace Zarnok::UI
