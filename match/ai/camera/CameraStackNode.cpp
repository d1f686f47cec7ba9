/*
 * Hands the Camera on the node's own object to an injected CameraStack, or leaves it disabled
 * together with the AudioListener. DeclareType describes the fields that injection and documents
 * fill, and Awake makes sure that declaration exists. SafeStart then reads them to choose between
 * pushing and disabling.
 */
#include "match/ai/camera/CameraStackNode.h"

#include "match/ai/camera/CameraStack.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace CameraTools
{

using platform::render::Camera;

DependencyInjectionCore::InjectableType<CameraStackNode> CameraStackNode::DeclareType()
{
	DependencyInjectionCore::InjectableType<CameraStackNode> type("CameraStackNode", "CameraTools.CameraStackNode");
	type.Base<DependencyInjection::InitableComponent>().Dependency("_stack", &CameraStackNode::stack);
	platform::core::DocumentTypeBuilder<CameraStackNode>(type.Builder())
		.Field("_activateOnStart", &CameraStackNode::activateOnStart);
	return type;
}

void CameraStackNode::Awake()
{
	DependencyInjectionCore::EnsureDeclared<CameraStackNode>();
}

void CameraStackNode::SafeStart()
{
	Camera* camera = GetComponent<Camera>();
	if (!activateOnStart)
	{
		// The two components are checked separately, so an object with just one of them still gets
		// that one disabled.
		if (auto* listener = GetComponent<platform::audio::AudioListener>())
		{
			listener->SetEnabled(false);
		}
		if (camera != nullptr)
		{
			camera->SetEnabled(false);
		}
		return;
	}
	if (CameraStack* target = stack.Get())
	{
		target->Push(camera);
		return;
	}
	platform::core::Log::Error("CameraStackNode on \"" + Object().Name() + "\": no CameraStack to push its camera to");
}

void CameraStackNode::OnDestroy()
{
	// Runs whatever activateOnStart was, so the stack can be asked to remove a camera this node
	// never pushed.
	if (CameraStack* target = stack.Get())
	{
		target->RemoveCamera(GetComponent<Camera>());
	}
}

} // namespace CameraTools
