/*
 * Holds components back until the game's initialization is complete, then injects and starts them
 * in priority order. Start initializes a component at once or queues a handle to it in
 * process-wide state, which MarkInitComplete drains. OnInitDone builds the component up from the
 * root container before SafeStart, and Update does nothing until then. Initialize runs the same
 * step for one object's components without consulting the flag.
 */
#include "shell/core/InitableComponent.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/Handle.h"
#include "shell/core/ContainerHolder.h"

#include <algorithm>
#include <vector>

namespace DependencyInjection
{

namespace
{

struct InitState
{
	bool complete = false;
	std::vector<platform::core::Handle<InitableComponent>> waiting; // in start order
};

InitState& State()
{
	static InitState state;
	return state;
}

void InitializeInPriorityOrder(std::vector<IInitable*> initables)
{
	// Lower values go first and ties keep their order: priorities 5, 0, 5 run as 0, first 5,
	// second 5.
	std::stable_sort(initables.begin(), initables.end(),
	                 [](const IInitable* left, const IInitable* right)
	                 { return left->Priority() < right->Priority(); });
	for (IInitable* initable : initables)
	{
		initable->OnInitDone();
	}
}

} // namespace

bool GameInitState::InitComplete()
{
	return State().complete;
}

void GameInitState::MarkInitComplete()
{
	InitState& state = State();
	if (state.complete)
	{
		return;
	}
	// Set before the queue is drained, so a component starting during the drain initializes at
	// once instead of joining a queue that later calls skip.
	state.complete = true;
	std::vector<IInitable*> alive;
	for (const platform::core::Handle<InitableComponent>& waiting : std::exchange(state.waiting, {}))
	{
		if (InitableComponent* component = waiting.Get())
		{
			alive.push_back(component);
		}
	}
	InitializeInPriorityOrder(std::move(alive));
}

void GameInitState::Reset()
{
	// Components still queued are dropped, while those already initialized keep their own flag.
	State() = InitState{};
}

void InitableComponent::OnInitDone()
{
	if (initialized)
	{
		return;
	}
	// Set first, so a nested call during injection or SafeStart returns at once.
	initialized = true;
	DependencyInjectionCore::ContainerHolder::Container().BuildUpAsRuntimeType<InitableComponent>(*this);
	SafeStart();
}

void InitableComponent::Initialize(platform::core::SceneObject& object, bool recursive)
{
	std::vector<IInitable*> initables = object.GetComponents<IInitable>();
	if (recursive)
	{
		std::vector<IInitable*> inChildren = object.GetComponentsInChildren<IInitable>();
		initables.insert(initables.end(), inChildren.begin(), inChildren.end());
	}
	InitializeInPriorityOrder(std::move(initables));
}

DependencyInjectionCore::InjectableType<InitableComponent> InitableComponent::DeclareType()
{
	DependencyInjectionCore::InjectableType<InitableComponent> type("InitableComponent",
	                                                                "DependencyInjection.InitableComponent");
	platform::core::DocumentTypeBuilder<InitableComponent>(type.Builder())
		.Field("_priority", &InitableComponent::priority);
	return type;
}

void InitableComponent::Start()
{
	if (GameInitState::InitComplete())
	{
		OnInitDone();
	}
	else
	{
		State().waiting.emplace_back(this);
	}
}

void InitableComponent::Update()
{
	if (initialized)
	{
		SafeUpdate();
	}
}

} // namespace DependencyInjection
