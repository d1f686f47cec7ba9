#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIEvent.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui
{

class Font;

/// What happens to text beyond the rect.
enum class TextOverflow
{
	Overflow, // drawn outside
	Truncate, // cut at the rect
	Ellipsis, // cut with "..."
};

/// A rich-text label measured with FreeType: text (markup unless switched off), font, size, colour, alignment,
/// wrapping and overflow. Reports its preferred size to layout (width unwrapped, height wrapped at the current
/// width), so groups and fitters size around it. Measurement works headless; only drawing needs GL.
class Text final : public Graphic, public ILayoutElement
{
public:
	const std::string& GetText() const { return text; }
	/// Sets the text; OnTextChanged on a change.
	void SetText(std::string_view value);
	int FontSize() const { return fontSize; }
	/// [Limit: 1..512; clamped]
	void SetFontSize(int value);
	const std::shared_ptr<Font>& GetFont() const { return font; }
	void SetFont(std::shared_ptr<Font> value)
	{
		font = std::move(value);
		LayoutChanged();
	}
	/// Markup on (the default) or off (user text).
	bool RichText() const { return richText; }
	void SetRichText(bool value)
	{
		richText = value;
		LayoutChanged();
	}
	TextAnchor Alignment() const { return alignment; }
	void SetAlignment(TextAnchor value) { alignment = value; }
	bool WordWrap() const { return wordWrap; }
	void SetWordWrap(bool value)
	{
		wordWrap = value;
		LayoutChanged();
	}
	TextOverflow Overflow() const { return overflow; }
	void SetOverflow(TextOverflow value)
	{
		overflow = value;
		LayoutChanged();
	}
	/// Width / height of inline sprites by name (square when unset).
	void SetSpriteAspect(SpriteAspect value)
	{
		spriteAspect = std::move(value);
		LayoutChanged();
	}
	UIEvent<>& OnTextChanged() { return onTextChanged; }

	/// The parsed spans (one literal run with markup off), in the label's colour and size.
	std::vector<TextSpan> Spans() const;
	/// Lines for wrapWidth (0: no wrapping); empty without a font. The last two widths measured are kept until the
	/// text, its settings or its colour change.
	TextLayoutResult Measure(float wrapWidth) const;
	/// Lines as drawn in the current rect: wrapped at its width when wrapping; with truncate or ellipsis only the
	/// whole lines that fit its height (at least one) and the glyphs inside its width, the ellipsis ending the
	/// last kept line with "..." when something was cut.
	TextLayoutResult CurrentLayout() const;

	float MinWidth() const override { return 0.0f; }
	float PreferredWidth() const override;
	float FlexibleWidth() const override { return -1.0f; }
	float MinHeight() const override { return 0.0f; }
	float PreferredHeight() const override;
	float FlexibleHeight() const override { return -1.0f; }
	int LayoutPriority() const override { return 0; }

private:
	friend struct UiTypeRegistration;

	struct Measured
	{
		float wrapWidth = 0.0f;
		math::Color color;
		TextLayoutResult layout;
	};

	/// Forgets the kept measures and marks the layout.
	void LayoutChanged();

	mutable std::array<std::optional<Measured>, 2> measured;
	mutable std::size_t nextMeasured = 0;
	std::string text;
	std::shared_ptr<Font> font;
	SpriteAspect spriteAspect;
	UIEvent<> onTextChanged;
	TextAnchor alignment = TextAnchor::UpperLeft;
	TextOverflow overflow = TextOverflow::Overflow;
	int fontSize = 36;
	bool richText = true;
	bool wordWrap = true;
};

} // namespace platform::ui
