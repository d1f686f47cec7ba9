#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace TavrikLib::SharedLogic::Modules
{
class MercsModule;
}

namespace Zarnok::UI
{

class FlowController;

/// The meta scene's watch over the hired mercenary: on the scene's first frame it opens the mercenaries shop when
/// none is hired, and goes back (closing the shop) once one is. Main thread.
class MercsManager final : public platform::core::Component
{
public:
	void OnMercenaryHired();

protected:
	void Start() override;
	void OnDestroy() override;

private:
	std::shared_ptr<TavrikLib::SharedLogic::Modules::MercsModule> mercs;
	std::shared_ptr<FlowController> flow;
};

} // namespace Zarnok::UI
