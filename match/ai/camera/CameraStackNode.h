#pragma once

#include "platform/core/Handle.h"
#include "shell/core/InitableComponent.h"

namespace CameraTools
{

class CameraStack;

/// Puts the camera of its object on the camera stack once game initialisation is complete (when activateOnStart),
/// or else switches that camera and its audio listener off; takes the camera off the stack when destroyed. The
/// stack is injected from the root container. Main thread only.
class CameraStackNode : public DependencyInjection::InitableComponent
{
public:
	/// Registers the class with its injected field "_stack" and its document field "_activateOnStart".
	static DependencyInjectionCore::InjectableType<CameraStackNode> DeclareType();

	bool ActivateOnStart() const { return activateOnStart; }
	/// Read when initialisation completes.
	void SetActivateOnStart(bool value) { activateOnStart = value; }

protected:
	/// Declares the class for injection (the initable base injects it as its run-time class).
	void Awake() override;
	void SafeStart() override;
	void OnDestroy() override;

private:
	platform::core::Handle<CameraStack> stack;
	bool activateOnStart = false;
};

} // namespace CameraTools
