#pragma once

#include <string>

namespace Zarnok::UI
{

/// How a message box draws itself: a component on the box's object.
class IMessageBoxView
{
public:
	virtual ~IMessageBoxView() = default;
	virtual void SetCaption(const std::string& text) = 0;
	virtual void SetDescription(const std::string& text) = 0;
	/// Only stores the sprite name; UpdateView shows it.
	virtual void SetIcon(const std::string& spriteName) = 0;
	virtual void SetButtonA(const std::string& label) = 0;
	/// Also activates button B exactly when label is not empty.
	virtual void SetButtonB(const std::string& label) = 0;
	virtual bool CantClose() const = 0;
	virtual void SetCantClose(bool value) = 0;
	/// Shows the icon and activates each button exactly when its label is not empty.
	virtual void UpdateView() = 0;
	virtual void ShowDescription(bool show) = 0;
};

} // namespace Zarnok::UI
