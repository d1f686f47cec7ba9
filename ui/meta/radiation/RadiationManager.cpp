/*
 * Polls once per frame and sends the radiation check command when a recovery period has elapsed,
 * using a module and clock resolved in Awake.
 */
#include "ui/meta/radiation/RadiationManager.h"

#include "backend/client/SharedTime.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/RadiationModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

namespace M = TavrikLib::SharedLogic::Modules;

void RadiationManager::CheckRadiation()
{
	if (radiation == nullptr || clock == nullptr || radiation->RadiationValue() < 1)
	{
		return;
	}
	// Both values are in ticks. With a stamp of 1000 and a period of 600, 1599 is too early and
	// 1600 sends the check.
	if (clock->Now().Ticks() - radiation->Timestamp() < M::RadiationModule::RadiationRecoveryPeriod)
	{
		return;
	}
	SharedLogicCommand::RadiationModule::RadiationCheck(clock->Now().Ticks());
}

void RadiationManager::Awake()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	radiation = container.Resolve<M::RadiationModule>();
	// A clock given through SetClock before Awake is kept.
	if (clock == nullptr)
	{
		clock = container.Resolve<TavrikLib::Backend::SharedTime>();
	}
}

} // namespace Zarnok::UI
