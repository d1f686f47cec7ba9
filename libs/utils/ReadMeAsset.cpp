/*
 * Registers the note asset and its one text field; the registry lookup comes first, so a repeated
 * call returns without registering the type twice.
 */
#include "libs/utils/ReadMeAsset.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace OlvernLib::Tools
{

void ReadMeAsset::RegisterTypes()
{
	if (platform::runtime::TypeRegistry::Of<ReadMeAsset>() != nullptr)
	{
		return;
	}
	platform::core::DocumentTypes::RegisterConfigAsset<ReadMeAsset>("ReadMeAsset", "OlvernLib.Tools.ReadMeAsset")
		.Field("text", &ReadMeAsset::text);
}

} // namespace OlvernLib::Tools
