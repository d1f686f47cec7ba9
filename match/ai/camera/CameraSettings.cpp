/*
 * Takes a snapshot of its camera's field of view and local rotation in Start; RestoreSettings
 * writes it back, and does nothing while no camera has been found.
 */
#include "match/ai/camera/CameraSettings.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace CameraTools::Sources
{

void CameraSettings::Start()
{
	cam = GetComponent<platform::render::Camera>();
	if (cam != nullptr)
	{
		fov = cam->FieldOfView();
		rotation = cam->GetTransform().LocalRotation();
	}
}

void CameraSettings::RestoreSettings()
{
	if (cam != nullptr)
	{
		cam->SetFieldOfView(fov);
		cam->GetTransform().SetLocalRotation(rotation);
	}
}

} // namespace CameraTools::Sources
