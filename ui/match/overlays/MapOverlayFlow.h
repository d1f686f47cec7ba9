#pragma once

#include "match/combat/IPlayerActions.h"
#include "platform/core/Handle.h"

namespace Zarnok::UI
{

class FlowController;

/// The map action's switch over the flow controller: the map overlay and the controls overlay take turns on the
/// Overlay layer, with the map's open and close sounds. Main thread only; a flow controller that is gone makes
/// both calls do nothing.
class MapOverlayFlow final : public IMapOverlayFlow
{
public:
	explicit MapOverlayFlow(FlowController& flow);

	/// No dialog is open and "MapOverlay" is the newest active screen of the Overlay layer.
	bool IsMapOverlayOnTop() const override;
	/// show: the map overlay is shown and, when it could be made, the controls overlay hidden (kept) and the open
	/// sound played. Otherwise the map overlay is hidden (kept), the controls overlay shown and the close sound played.
	void ShowMap(bool show) override;

private:
	platform::core::Handle<FlowController> flow;
};

} // namespace Zarnok::UI
