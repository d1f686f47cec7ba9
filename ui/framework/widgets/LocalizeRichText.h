#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/ILocalization.h"

#include <memory>
#include <string>

namespace Zarnok::UI
{

/// Keeps a label on the localised text of a key that screens change at run time (map names, hints), rewritten
/// whenever the language changes. The localisation service comes from the root container when it wakes.
class LocalizeRichText final : public platform::core::Component
{
public:
	const std::string& Key() const { return key; }
	/// Stores key and rewrites the label at once.
	void SetKey(std::string value);
	/// Without one, the label on its own object is taken when it wakes.
	void SetLabel(platform::ui::Text* value) { text = value; }

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	void Rewrite();

	std::shared_ptr<TavrikLib::Localization::ILocalization> localizationData;
	platform::core::Handle<platform::ui::Text> text;
	std::string key;
	Event<>::Handler localeHandler;
};

} // namespace Zarnok::UI
