/*
 * Joins a fixed folder prefix to the given name as plain text; an empty name leaves just the
 * prefix.
 */
#include "libs/utils/ResourcePath.h"

namespace Project
{

std::string ResourcePath::Shooting::WeaponModel(std::string_view modelName)
{
	return "Visuals/Weapons/" + std::string(modelName);
}

std::string ResourcePath::Unit::GetVisualsPath(std::string_view visualsName)
{
	return "Visuals/Units/" + std::string(visualsName);
}

} // namespace Project
