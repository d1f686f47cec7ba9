#pragma once

#include "platform/core/Component.h"
#include "shell/startup/SharedLogicStack.h"

namespace Zarnok
{

/// The engine object of the client's shared-logic stack for the whole process: it forwards the frame callbacks to
/// the stack (update: transport, queue and shared time; late update: the processor's sync step) and writes the
/// buffered commands on pause, quit and destruction. Lives on an object kept across scene loads. Main thread only.
class SharedLogicServices final : public platform::core::Component
{
public:
	using Setup = SharedLogicStack::Setup;

	SharedLogicServices();
	~SharedLogicServices() override;

	/// SharedLogicStack::Begin: throws what it throws.
	void Begin(Setup setup) { stack.Begin(std::move(setup)); }
	/// True once the core and the processor exist.
	bool IsProfileLoaded() const { return stack.IsProfileLoaded(); }
	/// The core; nullptr until the profile is loaded.
	TavrikLib::SharedLogic::SharedLogicCore* Core() const { return stack.Core(); }
	/// The stack itself (processor, queue, storage).
	SharedLogicStack& Stack() { return stack; }

protected:
	void Update() override;
	void LateUpdate() override;
	void OnApplicationPause(bool paused) override;
	void OnApplicationQuit() override;
	void OnDestroy() override;

private:
	SharedLogicStack stack;
};

} // namespace Zarnok
