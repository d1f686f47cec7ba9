#pragma once

#include "libs/utils/IUpdateProvider.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/core/UpdateProvider.h"
#include "shell/startup/SharedLogicStack.h"

#include <memory>

namespace Zarnok
{

/// The engine object of the client's shared-logic stack for the whole process: the update provider's tick drives
/// the stack (transport, queue, shared time, remote log), its own late update runs the processor's sync step, and it
/// writes the buffered commands and the unsent remote log on pause, quit and destruction (the remote log also on
/// focus loss). The command processor lives with it: its destruction lets the stack's processor go. The stack is shared with
/// the root container, which hands out its services. Lives on an object kept across scene loads. Main thread only.
class SharedLogicServices final : public platform::core::Component
{
public:
	SharedLogicServices();
	~SharedLogicServices() override;

	/// The stack; never null.
	const std::shared_ptr<SharedLogicStack>& Stack() const { return stack; }
	/// Drives the stack's Update from provider's tick until this component or the provider is destroyed.
	void DriveWith(TavrikLib::Utils::UpdateProvider& provider);

protected:
	void LateUpdate() override;
	void OnApplicationPause(bool paused) override;
	void OnApplicationFocus(bool focused) override;
	void OnApplicationQuit() override;
	void OnDestroy() override;

private:
	void Save();

	std::shared_ptr<SharedLogicStack> stack = std::make_shared<SharedLogicStack>();
	platform::core::Handle<TavrikLib::Utils::UpdateProvider> updates;
	TavrikLib::Utils::IUpdateProvider::Handler updateHandler;
};

} // namespace Zarnok
