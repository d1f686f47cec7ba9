#pragma once

#include <string>
#include <string_view>

namespace platform::services
{

/// The system clipboard (text only).
class IClipboard
{
public:
	virtual ~IClipboard() = default;
	/// Replaces the clipboard text; false when the clipboard cannot be written.
	virtual bool SetText(std::string_view text) = 0;
	/// The clipboard text; empty when there is none or it cannot be read.
	virtual std::string GetText() const = 0;
};

/// Headless clipboard: keeps the text in memory.
class MemoryClipboard final : public IClipboard
{
public:
	bool SetText(std::string_view text) override
	{
		content = text;
		return true;
	}
	std::string GetText() const override { return content; }

private:
	std::string content;
};

/// The desktop clipboard through SDL2; needs SDL's video subsystem (the window) to be up, else it fails (logged).
class SdlClipboard final : public IClipboard
{
public:
	bool SetText(std::string_view text) override;
	std::string GetText() const override;
};

} // namespace platform::services
