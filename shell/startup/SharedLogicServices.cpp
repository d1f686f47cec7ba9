/*
 * Passes engine events on to the shared-logic stack: the provider's tick, late updates, and the
 * moments when unsaved work must be written. DriveWith has to be called for the stack's Update to
 * run, while the other events arrive from the engine by themselves.
 */
#include "shell/startup/SharedLogicServices.h"

namespace Zarnok
{

SharedLogicServices::SharedLogicServices() = default;
SharedLogicServices::~SharedLogicServices() = default;

void SharedLogicServices::DriveWith(TavrikLib::Utils::UpdateProvider& provider)
{
	updates = platform::core::Handle(provider);
	// The handler is bound to the raw stack pointer and kept, because OnDestroy must unsubscribe
	// with it.
	updateHandler = platform::runtime::BindMethod<&SharedLogicStack::Update>(stack.get());
	provider.SubscribeOnUpdate(updateHandler);
}

void SharedLogicServices::LateUpdate()
{
	stack->LateUpdate();
}

void SharedLogicServices::OnApplicationPause(bool paused)
{
	if (paused)
	{
		Save();
	}
}

void SharedLogicServices::OnApplicationFocus(bool focused)
{
	if (!focused)
	{
		stack->SaveLogs();
	}
}

void SharedLogicServices::OnApplicationQuit()
{
	Save();
}

void SharedLogicServices::OnDestroy()
{
	// The handle yields null once the provider is gone, and then there is nothing to unsubscribe
	// from.
	if (TavrikLib::Utils::UpdateProvider* provider = updates.Get())
	{
		provider->UnsubscribeOnUpdate(updateHandler);
	}
	// Saving precedes the release, as the stack reaches the buffered commands only through its
	// processor.
	Save();
	// The processor lives with this component: the next command resolves a new one.
	stack->ReleaseProcessor();
}

void SharedLogicServices::Save()
{
	stack->SaveBufferedCommands();
	stack->SaveLogs();
}

} // namespace Zarnok
