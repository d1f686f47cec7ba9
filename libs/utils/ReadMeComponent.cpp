/*
 * Registers the note component and its one text field; the type registry itself tells whether this
 * was done before, so no separate flag has to be kept in step.
 */
#include "libs/utils/ReadMeComponent.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace OlvernLib::Tools
{

void ReadMeComponent::RegisterTypes()
{
	if (platform::runtime::TypeRegistry::Of<ReadMeComponent>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterComponent<ReadMeComponent>("ReadMeComponent",
	                                                                  "OlvernLib.Tools.ReadMeComponent")
		.Field("text", &ReadMeComponent::text);
}

} // namespace OlvernLib::Tools
