#pragma once

namespace CameraTools
{

/// Makes the camera tools usable in scene and template documents: CameraStack, CameraStackNode
/// ("_activateOnStart", its stack injected), QelCameraRotate, ObjectPreview and CameraSettings with the fields
/// their scenes set. Once per process: later calls do nothing. Main thread, at start-up.
void RegisterCameraComponentTypes();

} // namespace CameraTools
