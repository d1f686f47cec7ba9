#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

#include <string>
#include <string_view>

namespace platform::core
{
class SceneObject;
template <class T>
class DocumentTypeBuilder;
} // namespace platform::core

namespace platform::input
{

/// A component that owns a virtual device control named by a control path ("gamepad/leftStick"): while enabled
/// it reports the value sent to it, so actions bound to that path see it as they see a real gamepad. Disabling it
/// releases the value to zero. Needs a current input system while enabled (asserts otherwise).
class OnScreenControl : public core::Component
{
public:
	const std::string& ControlPath() const { return controlPath; }
	/// Sets the path (canonical form, see ControlPaths); an unknown path is refused with a logged error and leaves
	/// the control unbound. A change while enabled moves the current value to the new path.
	void SetControlPath(std::string_view path);
	/// Reports value on the control (buttons: x = 0 or 1). Ignored while disabled or unbound.
	void SendValueToControl(math::Vector2 value);
	math::Vector2 SentValue() const { return sent; }

	/// Enables or disables every on-screen control on object.
	static void SetControlsEnabled(core::SceneObject& object, bool enabled);

	/// Adds the document field "controlPath" to the document type of control type T. A path read from a document
	/// is checked and made canonical when the control is enabled (an unknown one logs an error and stays unbound).
	template <class T>
	static void AddControlPathField(core::DocumentTypeBuilder<T>& builder)
	{
		builder.Field("controlPath", &OnScreenControl::controlPath);
	}

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	/// The canonical form of path; "" with a logged error when it is unknown.
	std::string CanonicalPath(std::string_view path) const;
	void Report(math::Vector2 value);

	std::string controlPath;
	math::Vector2 sent;
	int device = 0;
};

/// An on-screen stick: its direction (length at most 1) feeds a vector control.
class OnScreenStick : public OnScreenControl
{
public:
	/// Sends direction clamped to length 1.
	void SetDirection(math::Vector2 direction);
};

/// An on-screen button: pressing sends 1, releasing 0.
class OnScreenButton : public OnScreenControl
{
public:
	void Press() { SendValueToControl({1.0f, 0.0f}); }
	void Release() { SendValueToControl({0.0f, 0.0f}); }
};

} // namespace platform::input
