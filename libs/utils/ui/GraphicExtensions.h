#pragma once

namespace platform::ui
{
class Graphic;
}

namespace OlvernLib::Extensions
{

/// Colour shortcuts of UI graphics (images, texts). Main thread only.
struct GraphicExtensions
{
	/// Sets the graphic's colour to its current r, g, b with alpha (unclamped, as the colour stores it).
	static void SetAlpha(platform::ui::Graphic& graphic, float alpha);
};

} // namespace OlvernLib::Extensions
