#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <cstdint>
#include <memory>
#include <string>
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

namespace TavrikLib::SharedLogic::Modules
{
class ProgressionModule;
class RadiationModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok
{
class Definitions;
}

namespace Zarnok::Networking
{
class NetworkManager;
}

namespace Zarnok::UI
{

class LocalizeRichText;
class MapsDesignsContainer;
class MatchmakingMapWidget;
class NewButton;
class TextColorsDesignsContainer;

/// Where a raid begins: the player picks a map, reads its design and presses deploy, which hands the map to the
/// room link; while the search runs a search panel with a cancel button replaces the map list and the back button
/// is hidden. Deploying needs an unlocked map and room for its radiation rise. Main thread.
class MatchmakingScreen final : public AScreen
{
public:
	/// Binds one offered map to its widget; the order is the order of lookups.
	struct WidgetConfig
	{
		std::string mapId;
		platform::core::Handle<MatchmakingMapWidget> widget;

		const std::string& MapId() const { return mapId; }
		MatchmakingMapWidget* Widget() const { return widget.Get(); }
	};

	enum class ControlsDisplayState : int32_t
	{
		CanDeploy = 0,
		MatchmakingIsRunning = 1,
		HighRadiation = 2,
		AccessRestricted = 3,
	};

	platform::core::Handle<LocalizeRichText> nameLocalizer;
	platform::core::Handle<LocalizeRichText> difficultyValueLocalizer;
	platform::core::Handle<LocalizeRichText> bountyValueLocalizer;
	platform::core::Handle<LocalizeRichText> descriptionLocalizer;
	platform::core::Handle<platform::ui::Image> previewImage;
	platform::core::Handle<platform::ui::Text> difficultyValueText;
	platform::core::Handle<platform::ui::Text> bountyValueText;
	platform::core::Handle<NewButton> deployButton;
	platform::core::Handle<NewButton> cancelButton;
	platform::core::Handle<platform::ui::Text> deployButtonText;
	platform::core::Handle<platform::core::SceneObject> matchmakingInfoGroup;
	platform::core::Handle<platform::core::SceneObject> backgroupTintObject;
	platform::core::Handle<platform::core::SceneObject> radiationMeterObject;
	platform::core::Handle<platform::core::SceneObject> radiationWarningObject;
	platform::core::Handle<platform::core::SceneObject> accessWarningObject;
	platform::core::Handle<platform::core::SceneObject> widgetsGroup;
	std::vector<WidgetConfig> widgetsConfigs;

	const std::string& SelectedMapId() const { return selectedMapId; }
	/// The state the controls show for mapId.
	ControlsDisplayState StateOf(const std::string& mapId) const;

	void OnClickDeploy();
	void OnClickCancel();
	void OnMapWidgetSelected(MatchmakingMapWidget* widget);
	void OnMatchmakingRunStatusChanged(bool isRunning);
	void OnRadiationChanged(int32_t radiationValue);
	void UpdateWidgetsDisplay();
	void UpdateContentDisplay(const std::string& mapId);
	void UpdateControlsDisplay(const std::string& mapId);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void Listen(bool listen);

	std::shared_ptr<TavrikLib::SharedLogic::Modules::ProgressionModule> progression;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::RadiationModule> radiation;
	std::shared_ptr<const Zarnok::Definitions> mapDefs;
	std::shared_ptr<Networking::NetworkManager> network;
	std::shared_ptr<MapsDesignsContainer> mapsDesigns;
	std::shared_ptr<TextColorsDesignsContainer> textDesigns;
	std::string selectedMapId;
};

} // namespace Zarnok::UI
