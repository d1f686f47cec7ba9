#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/meta/daily/DailyDesigns.h"

#include <cstdint>
#include <memory>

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
struct DailyQuestDef;
} // namespace Zarnok

namespace Zarnok::UI
{

class MapsDesignsContainer;
class NewButton;
class SpritesDatabase;

/// A daily quest card: the reward item and amount, the description, the progress and a claim button whose look
/// follows the quest's state. Its services come from the root container when it wakes. Main thread.
class DailyQuestWidget final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Image> backImage;
	platform::core::Handle<platform::ui::Image> frameImage;
	platform::core::Handle<platform::ui::Text> descriptionText;
	/// A filled image: the progress bar.
	platform::core::Handle<platform::ui::Image> progressFillImage;
	platform::core::Handle<platform::ui::Text> progressText;
	platform::core::Handle<platform::ui::Image> itemImage;
	platform::core::Handle<platform::ui::Text> itemText;
	platform::core::Handle<platform::core::SceneObject> itemGlow;
	platform::core::Handle<NewButton> button;
	platform::core::Handle<platform::ui::Image> buttonImage;
	platform::core::Handle<platform::ui::Image> buttonImageClaimed;
	platform::core::Handle<platform::ui::Text> buttonText;

	Event<DailyQuestWidget*> onClickClaim;

	DailyQuestWidgetState State() const { return state; }

	/// Takes the services from the root container; the list calls it on every allocation from its pool.
	void Inject();

	/// The reward's icon, "x<amount>" from 2 items, and the description.
	void DisplayContent(const Zarnok::DailyQuestDef& quest);
	/// Applies the state's design. Throws std::runtime_error when there is no design at all.
	void DisplayState(DailyQuestWidgetState value);
	/// "<points>/<target>" and the bar at their ratio.
	void DisplayProgress(int32_t currentPoints, const Zarnok::DailyQuestDef& quest);
	/// "Completed" and a full bar.
	void DisplayProgressCompleted();

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void ClickClaim() { onClickClaim.Raise(this); }
	std::string Text(const std::string& key) const;

	std::shared_ptr<DailyQuestWidgetsDesignsContainer> designs;
	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::shared_ptr<MapsDesignsContainer> mapsDesigns;
	const SpritesDatabase* sprites = nullptr;
	DailyQuestWidgetState state = DailyQuestWidgetState::InProgress;
};

} // namespace Zarnok::UI
