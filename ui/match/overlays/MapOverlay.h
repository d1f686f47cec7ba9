#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <memory>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok
{
class GameplaySceneController;
}

namespace Zarnok::UI
{

class MapsDesignsContainer;

/// The raid map on the Overlay layer: the name and layout picture of the raid's map design (the first design whose
/// id is the scene controller's map id, else the designs' default), under the map's markers of its template.
/// Main thread only.
class MapOverlay final : public AScreen
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::ui::Image> layoutImage;

	/// Shows the design's localised name and its layout sprite; nothing without the designs.
	void Build() override;

protected:
	/// Asserts that the template set the name text and the layout image.
	void Awake() override;
	/// Resolves the scene controller and the map designs, then builds.
	void OnEnable() override;

private:
	platform::core::Handle<GameplaySceneController> sceneController;
	std::shared_ptr<MapsDesignsContainer> mapsDesigns;
};

} // namespace Zarnok::UI
