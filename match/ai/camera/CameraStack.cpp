/*
 * Keeps an ordered list of cameras and switches the enabled state as the top changes. Push and Pop
 * both turn the old top off, change the list and turn the new top on, through SetTopActive, which
 * also informs listeners. Awake and OnDestroy tie the stack to the root container under two types.
 */
#include "match/ai/camera/CameraStack.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "shell/core/ContainerHolder.h"

#include <algorithm>

namespace CameraTools
{

using platform::render::Camera;

void CameraStack::Push(Camera* cam)
{
	if (cam == nullptr)
	{
		platform::core::Log::Error("Can't push null to camera stack");
		return;
	}
	if (const auto found = Find(*cam); found != cameras.end())
	{
		// Keeps a camera from being listed twice: pushing A onto A, B, C gives B, C, A.
		cameras.erase(found);
	}
	SetTopActive(false);
	cameras.push_back({cam, cam->InstanceId()});
	SetTopActive(true);
}

void CameraStack::RemoveCamera(Camera* cam)
{
	if (cam == nullptr)
	{
		return;
	}
	const auto found = Find(*cam);
	if (found == cameras.end())
	{
		return;
	}
	// A sole camera skips Pop and is erased below, so it stays enabled and no event is raised.
	if (found + 1 == cameras.end() && cameras.size() > 1)
	{
		Pop();
		return;
	}
	cameras.erase(found);
}

Camera* CameraStack::TopCamera() const
{
	return cameras.empty() ? nullptr : cameras.back().Camera.Get();
}

void CameraStack::Awake()
{
	const platform::core::Handle<CameraStack> self(this);
	DependencyInjectionCore::ContainerHolder::Container()
		.RegisterInstance<CameraStack>(self)
		.RegisterInstance<TavrikLib::Utils::ITopCameraSource, CameraStack>(self);
}

void CameraStack::OnDestroy()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (container.IsRegistred<CameraStack>())
	{
		container.UnregisterInstance<CameraStack>(this);
	}
	if (container.IsRegistred<TavrikLib::Utils::ITopCameraSource>())
	{
		container.UnregisterInstance<TavrikLib::Utils::ITopCameraSource>(this);
	}
}

void CameraStack::SetTopActive(bool state)
{
	Camera* top = TopCamera();
	if (top == nullptr)
	{
		return;
	}
	// Listeners run before the switch, so they still see the camera's previous enabled state. A
	// destroyed top reads as nullptr and raises nothing.
	OnCameraChanged.Raise(top, state);
	top->SetEnabled(state);
	if (platform::audio::AudioListener* listener = top->GetComponent<platform::audio::AudioListener>())
	{
		listener->SetEnabled(state);
	}
}

void CameraStack::Pop()
{
	SetTopActive(false);
	cameras.pop_back();
	SetTopActive(true);
}

std::vector<CameraStack::Entry>::iterator CameraStack::Find(const Camera& cam)
{
	return std::find_if(cameras.begin(), cameras.end(),
	                    [id = cam.InstanceId()](const Entry& entry) { return entry.InstanceId == id; });
}

} // namespace CameraTools
