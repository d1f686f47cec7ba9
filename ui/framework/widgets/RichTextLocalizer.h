#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"

#include <memory>
#include <string>

namespace Zarnok::UI
{

/// A label with a fixed key, rewritten whenever the language changes; subclasses may replace the rewrite. An empty
/// key keeps the text the template gave the label.
class RichTextLocalizer : public platform::core::Component
{
public:
	/// Registers "RichTextLocalizer" with its key and label for templates (once; later calls do nothing).
	static void RegisterType();

	void SetKey(std::string value) { key = std::move(value); }
	void SetTextField(platform::ui::Text* value) { textField = value; }

	/// Rewrites the label from the key; nothing when the key is empty.
	virtual void OnChangeLocale();
	/// Takes the label of its own object when none is set.
	void CheckInitTextField();

protected:
	void Awake() override;
	void OnDestroy() override;

	const std::string& Key() const { return key; }
	TavrikLib::Localization::ILocalization* Localization() const { return localization.get(); }
	platform::ui::Text* TextField() const { return textField.Get(); }

private:
	std::shared_ptr<TavrikLib::Localization::ILocalization> localization;
	platform::core::Handle<platform::ui::Text> textField;
	std::string key;
	Event<>::Handler localeHandler;
};

} // namespace Zarnok::UI
