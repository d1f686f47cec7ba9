#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <string>

namespace platform::ui
{
class Text;
}

namespace TavrikLib::Localization
{

class ILocalization;

/// Puts the text of one key into a UI text element and keeps it current. On waking it takes ILocalization from the
/// root container and, when no element was set, the text element of its own object; it subscribes its refresh to
/// the locale change and refreshes once. A refresh without an element or a localisation does nothing. It
/// unsubscribes when destroyed. Main thread only.
class LocalizeText final : public platform::core::Component
{
public:
	LocalizeText();
	~LocalizeText() override;

	/// Registers the component for scene documents ("LocalizeText": "_text" a text reference, "_key"), with the UI
	/// types it refers to. Once per process: later calls do nothing.
	static void RegisterTypes();

	const std::string& Key() const { return key; }
	/// Stores the key and refreshes.
	void SetKey(std::string value);
	/// The element to fill (none: the element of this object, taken on waking).
	void SetText(platform::ui::Text* value);

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	void Refresh();

	std::shared_ptr<ILocalization> localization;
	platform::core::Handle<platform::ui::Text> text;
	std::string key;
	Event<>::Handler refreshHandler;
};

} // namespace TavrikLib::Localization
