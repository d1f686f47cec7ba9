/*
 * Registers the agent component and its four tunable fields with the document type registry, once
 * per process.
 */
#include "platform/nav/NavComponentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/nav/NavMeshAgent.h"

namespace platform::nav
{

void RegisterNavComponentTypes()
{
	// A plain flag without locking, so calls must stay on one thread.
	static bool isRegistered = false;
	if (isRegistered)
	{
		return;
	}
	isRegistered = true;
	core::DocumentTypes::RegisterComponent<NavMeshAgent>("NavMeshAgent", "Platform.Nav.NavMeshAgent")
		.Field("speed", &NavMeshAgent::speed)
		.Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
		.Field("radius", &NavMeshAgent::radius)
		.Field("height", &NavMeshAgent::height);
}

} // namespace platform::nav
