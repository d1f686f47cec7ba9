#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "shell/core/InjectableType.h"

namespace DependencyInjection
{

/// A component that starts only once the game's initialisation is complete.
class IInitable
{
public:
	virtual ~IInitable() = default;
	/// Lower values are initialised first by InitableComponent::Initialize.
	virtual int Priority() const = 0;
	/// Initialises the component; a second call does nothing.
	virtual void OnInitDone() = 0;
};

/// Whether the start-up has finished. Main thread only.
struct GameInitState
{
	/// True once MarkInitComplete ran (and until Reset).
	static bool InitComplete();
	/// Called at the end of start-up: sets InitComplete and initialises every InitableComponent that started while
	/// it was not set (in ascending priority, then start order, skipping destroyed ones). Components that start
	/// later initialise at once. A second call does nothing.
	static void MarkInitComplete();
	/// Back to not complete, forgetting the components waiting (a start-up that runs again in the same process).
	static void Reset();
};

/// A component whose real start, SafeStart, runs once initialisation is complete: when it starts after
/// MarkInitComplete at once, otherwise when MarkInitComplete runs (or when OnInitDone is called earlier). Before
/// SafeStart it is injected from the root container as its run-time class, which must therefore be declared
/// (InjectableType with Base<InitableComponent>()) or be a registered component type. SafeUpdate runs every frame
/// after that.
class InitableComponent : public platform::core::Component, public IInitable
{
public:
	int Priority() const final { return priority; }
	void SetPriority(int value) { priority = value; }
	/// Injects and starts the component the first time; later calls do nothing.
	void OnInitDone() final;
	/// True once OnInitDone ran.
	bool Initialized() const { return initialized; }

	/// Calls OnInitDone on the IInitable components of object (and, with recursive, again on those of object and
	/// all its active descendants), in ascending Priority, keeping collection order among equal priorities.
	static void Initialize(platform::core::SceneObject& object, bool recursive);

	/// Registers the class and its document field "_priority".
	static DependencyInjectionCore::InjectableType<InitableComponent> DeclareType();

protected:
	void Start() override;
	void Update() override;
	/// The component's own start; nothing in the base.
	virtual void SafeStart() {}
	/// The component's per-frame step once initialised; nothing in the base.
	virtual void SafeUpdate() {}

	void SetInitialized(bool value) { initialized = value; }

private:
	bool initialized = false;
	int priority = 0;
};

} // namespace DependencyInjection
