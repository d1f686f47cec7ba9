#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/IMessageBoxView.h"

#include <string>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok::UI
{

class SpritesDatabase;

/// The rich-text view of a message box: caption, description, two button labels, an icon and the two button
/// objects, set on the box template by reference. The icon shows (its object activated) once a box names a
/// sprite; a later box without one leaves it as it was. Main thread.
class GenericRichMessageBoxView final : public platform::core::Component, public IMessageBoxView
{
public:
	void SetCaption(const std::string& text) override;
	void SetDescription(const std::string& text) override;
	void SetIcon(const std::string& spriteName) override { sprite = spriteName; }
	void SetButtonA(const std::string& label) override;
	void SetButtonB(const std::string& label) override;
	bool CantClose() const override { return cantClose; }
	void SetCantClose(bool value) override { cantClose = value; }
	void UpdateView() override;
	void ShowDescription(bool show) override;

	/// Where UpdateView finds the icon's sprite; null leaves the icon as it is. [Limit: outlives the view]
	void SetSprites(const SpritesDatabase* database) { sprites = database; }
	/// Button A exists and is active in the hierarchy, or else button B does.
	bool HaveActiveBtn() const;

private:
	friend struct FrameworkDocumentTypes;

	static void SetLabel(const platform::core::Handle<platform::ui::Text>& label, const std::string& text);
	static bool HasText(const platform::core::Handle<platform::ui::Text>& label);

	platform::core::Handle<platform::ui::Text> caption;
	platform::core::Handle<platform::ui::Text> description;
	platform::core::Handle<platform::ui::Text> buttonLabelA;
	platform::core::Handle<platform::ui::Text> buttonLabelB;
	platform::core::Handle<platform::ui::Image> icon;
	platform::core::Handle<platform::core::SceneObject> buttonA;
	platform::core::Handle<platform::core::SceneObject> buttonB;
	std::string sprite;
	const SpritesDatabase* sprites = nullptr;
	bool cantClose = false;
};

} // namespace Zarnok::UI
