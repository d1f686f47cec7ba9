/*
 * Decides the object's active state once, on waking, from the build type.
 */
#include "libs/utils/DevBuildOnly.h"

#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"

void DevBuildOnly::Awake()
{
	Object().SetActive(platform::core::Application::Current().IsDevelopmentBuild());
}
