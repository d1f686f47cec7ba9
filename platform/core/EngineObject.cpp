/*
 * Gives engine objects their identity and forwards destroy, keep and search requests. The
 * constructor registers the object in the object table and Resolve looks ids up there, while
 * destruction itself is left to the virtual methods of the derived classes.
 */
#include "platform/core/EngineObject.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/internal/ObjectTable.h"
#include "platform/core/internal/ObjectWorld.h"
#include "platform/core/internal/SceneSystem.h"

namespace platform::core
{

EngineObject::EngineObject() : id(internal::ObjectTable::Register(*this)) {}

EngineObject::~EngineObject()
{
	// Repeats harmlessly when a derived class has already unregistered the object.
	Unregister();
}

EngineObject* EngineObject::Resolve(ObjectId id)
{
	return internal::ObjectTable::Resolve(id);
}

void EngineObject::Destroy(EngineObject& object)
{
	object.RequestDestroy();
}

void EngineObject::DestroyNow(EngineObject& object)
{
	object.DestroyImmediately();
}

void EngineObject::KeepAcrossSceneLoads(SceneObject& object)
{
	object.world.GetEngine().Scenes().KeepAcrossLoads(object);
}

void EngineObject::Unregister()
{
	internal::ObjectTable::Unregister(id);
}

void EngineObject::VisitActiveComponents(ComponentVisitor visit, void* context)
{
	// The callback is a plain function pointer, so its lambda cannot capture; visitor and context
	// travel through the single context pointer instead.
	struct Search
	{
		ComponentVisitor Visit;
		void* Context;
	} search{visit, context};
	Engine::Require().Scenes().VisitActiveObjects(
		[](SceneObject& object, void* searchContext)
		{
			const Search& state = *static_cast<const Search*>(searchContext);
			for (const std::unique_ptr<Component>& component : object.Components())
			{
				if (!state.Visit(*component, state.Context))
				{
					// Returning false ends the walk over the remaining objects too, not just this
					// object's components.
					return false;
				}
			}
			return true;
		},
		&search);
}

} // namespace platform::core
