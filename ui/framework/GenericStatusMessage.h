#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/IGui.h"

#include <string>

namespace platform::ui
{
class Text;
}

namespace Zarnok::UI
{

/// A one-line status label screen (connection status, maintenance countdown). Main thread.
class GenericStatusMessage final : public platform::core::Component, public IGenericStatusMessage
{
public:
	void SetMessage(const std::string& text) override;
	/// The text shown; empty without a label.
	std::string Message() const;

private:
	friend struct FrameworkDocumentTypes;

	platform::core::Handle<platform::ui::Text> text;
};

} // namespace Zarnok::UI
