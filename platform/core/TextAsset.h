#pragma once

#include "platform/core/Resource.h"

#include <string>

namespace platform::core
{

/// A text resource (.txt, or a .json file read as text), e.g. "sharedConfig". The text is the file's bytes as
/// written (UTF-8 expected, not checked).
class TextAsset final : public Resource
{
public:
	static constexpr ResourceKind StaticKind = ResourceKind::Text;

	TextAsset(std::string resourcePath, std::string content)
		: Resource(std::move(resourcePath))
		, text(std::move(content))
	{
	}

	ResourceKind Kind() const override { return StaticKind; }
	const std::string& Text() const { return text; }

private:
	std::string text;
};

} // namespace platform::core
