/*
 * Assembles localisation keys and rich-text price labels by plain concatenation. Nothing is looked
 * up or validated, so an empty id still yields the fixed parts, and a negative count keeps its
 * minus sign.
 */
#include "libs/utils/LocalizationKeys.h"

std::string LocalizationKeys::Shop::GetProductName(std::string_view productDefId)
{
	return "Products/" + std::string(productDefId);
}

std::string LocalizationKeys::Shop::GetSoftPrice(int softCount)
{
	return "<sprite name=soft> " + std::to_string(softCount);
}

std::string LocalizationKeys::Shop::GetHardPrice(int hardCount)
{
	return "<sprite name=hard> " + std::to_string(hardCount);
}

std::string LocalizationKeys::Maps::GetMapNamePath(std::string_view sceneName)
{
	return "Map/" + std::string(sceneName) + "_Name";
}

std::string LocalizationKeys::Maps::GetMapDescriptionPath(std::string_view sceneName)
{
	return "Map/" + std::string(sceneName) + "_Description";
}
