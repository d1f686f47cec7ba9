/*
 * Keeps an object scaled to a camera's view as their distance, the field of view or the aspect
 * changes. Start settles which camera is used, and Update recomputes the scale from it.
 */
#include "libs/utils/scene/CameraSizedPlane.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace TavrikLib::Utils
{

void CameraSizedPlane::SetCamera(platform::render::Camera* value)
{
	camera = value;
}

void CameraSizedPlane::Start()
{
	if (camera == nullptr)
	{
		const platform::core::SceneObject* parent = Object().Parent();
		// Only the direct parent is searched, not ancestors further up.
		camera = parent != nullptr ? parent->GetComponent<platform::render::Camera>() : nullptr;
	}
	if (camera == nullptr)
	{
		platform::core::Log::Error("CameraSizedPlane needs reference to Camera or be child of Camera");
		SetEnabled(false);
	}
}

void CameraSizedPlane::Update()
{
	const platform::render::Camera* view = camera.Get();
	if (view == nullptr)
	{
		return;
	}
	platform::core::Transform& own = GetTransform();
	const float distance = platform::math::Vector3::Distance(own.Position(), view->GetTransform().Position());
	// Half the field of view, in radians, spans half the height: 90 degrees at distance 10 gives
	// 20, and an aspect of 1.5 makes the width 30.
	const float height = 2.0f * distance * std::tan(view->FieldOfView() * platform::math::Mathf::Deg2Rad / 2.0f);
	own.SetLocalScale({height * view->Aspect(), height, 1.0f});
}

} // namespace TavrikLib::Utils
