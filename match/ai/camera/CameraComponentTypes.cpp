/*
 * Tells the document system how to build the camera components and which document keys fill which
 * members. Each registration pairs a short and a qualified type name with the C++ type, and
 * chained Field calls bind keys to members. CameraStackNode is the exception, as it brings its own
 * declaration. Everything runs inside the initialiser of one static, which gives the once-only
 * behaviour.
 */
#include "match/ai/camera/CameraComponentTypes.h"

#include "match/ai/camera/CameraSettings.h"
#include "match/ai/camera/CameraStack.h"
#include "match/ai/camera/CameraStackNode.h"
#include "match/ai/camera/ObjectPreview.h"
#include "match/ai/camera/QelCameraRotate.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/ReferenceFieldTraits.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "shell/core/InjectableType.h"

namespace CameraTools
{

void RegisterCameraComponentTypes()
{
	using platform::core::DocumentTypes;
	// A function-local static is initialised on the first call only, so the lambda's registrations
	// cannot run twice. The bool exists just to hold that initialisation.
	static const bool registered = []
	{
		DocumentTypes::RegisterComponent<CameraStack>("CameraStack", "CameraTools.CameraStack");
		// The node declares its own type (its injected stack and its document field).
		DependencyInjectionCore::EnsureDeclared<CameraStackNode>();
		// No names or fields are given here, so the declaration above has to come first.
		DocumentTypes::AddComponentType<CameraStackNode>();
		// Registered as a record, not a component: it is a plain min and max pair nested in
		// QelCameraRotate.
		DocumentTypes::RegisterRecord<QelCameraRotate::Constrain2>("Constrain2",
		                                                           "CameraTools.QelCameraRotate.Constrain2")
			.Field("min", &QelCameraRotate::Constrain2::min)
			.Field("max", &QelCameraRotate::Constrain2::max);
		DocumentTypes::RegisterComponent<QelCameraRotate>("QelCameraRotate", "CameraTools.QelCameraRotate")
			.Field("floatingSpeed", &QelCameraRotate::floatingSpeed)
			.Field("mouseSensX", &QelCameraRotate::mouseSensX)
			.Field("mouseSensY", &QelCameraRotate::mouseSensY)
			.Field("verticalConstr", &QelCameraRotate::verticalConstr)
			.Field("decalFOV", &QelCameraRotate::decalFOV)
			.Field("visualPartFov", &QelCameraRotate::visualPartFov)
			.Field("car", &QelCameraRotate::car)
			.Field("isSetupCamera", &QelCameraRotate::isSetupCamera)
			.Field("cameraLight", &QelCameraRotate::cameraLight);
		// The strings are the keys used in documents and need not match the member names:
		// "_sensivityX" fills sensitivityX and "_freeDecceleration" fills freeDeceleration.
		// Renaming a member is checked by the compiler, but changing a string silently cuts off
		// documents that use the old key.
		DocumentTypes::RegisterComponent<ObjectPreview>("ObjectPreview", "CameraTools.ObjectPreview")
			.Field("_camera", &ObjectPreview::camera)
			.Field("_sensivityX", &ObjectPreview::sensitivityX)
			.Field("_sensivityY", &ObjectPreview::sensitivityY)
			.Field("_minDeltaAngleY", &ObjectPreview::minDeltaAngleY)
			.Field("_maxDeltaAngleY", &ObjectPreview::maxDeltaAngleY)
			.Field("_freeDecceleration", &ObjectPreview::freeDeceleration)
			.Field("_holdDecceleration", &ObjectPreview::holdDeceleration)
			.Field("_decelerationSpeedMultipler", &ObjectPreview::decelerationSpeedMultiplier)
			.Field("_maxAcceleration", &ObjectPreview::maxAcceleration)
			.Field("_maxSpeed", &ObjectPreview::maxSpeed)
			.Field("_moveTime", &ObjectPreview::moveTime)
			.Field("_cellSizeX", &ObjectPreview::cellSizeX)
			.Field("_FitCameraToWidth", &ObjectPreview::fitCameraToWidth)
			.Field("_modelsRoot", &ObjectPreview::modelsRoot)
			.Field("_closeViewModelRoot", &ObjectPreview::closeViewModelRoot)
			.Field("models", &ObjectPreview::models)
			.Field("_freezePosition", &ObjectPreview::freezePosition);
		// Only the flag comes from documents; the remembered view and rotation are read from the
		// camera at start.
		DocumentTypes::RegisterComponent<Sources::CameraSettings>("CameraSettings",
		                                                          "CameraTools.Sources.CameraSettings")
			.Field("_isStaticCamera", &Sources::CameraSettings::isStaticCamera);
		return true;
	}();
	(void)registered;
}

} // namespace CameraTools
