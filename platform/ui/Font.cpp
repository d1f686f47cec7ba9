/*
 * Loads a font face through FreeType and turns code points into metrics plus a coverage bitmap in
 * a shared atlas. A glyph is rendered on its first request, copied into the atlas and cached by
 * code point, clamped size and boldness; later requests only read the cache. The face has one
 * active size at a time, so glyph and line metric calls set it before reading from the face.
 */
#include "platform/ui/Font.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace platform::ui
{

struct Font::Face
{
	FT_Library library = nullptr;
	FT_Face face = nullptr;

	// The face goes first: FT_Done_FreeType also destroys the library's remaining faces, so the
	// reverse order would release it twice. The null checks cover a load that failed halfway.
	~Face()
	{
		if (face != nullptr)
		{
			FT_Done_Face(face);
		}
		if (library != nullptr)
		{
			FT_Done_FreeType(library);
		}
	}
};

GlyphAtlas::GlyphAtlas(int atlasSize) : size(atlasSize)
{
	core::Assert(atlasSize >= 16, "GlyphAtlas: size below 16");
	pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
}

std::optional<std::pair<int, int>> GlyphAtlas::Add(const std::uint8_t* bitmap, int width, int height, int pitch)
{
	// The extra 1 keeps a pixel of space after each bitmap, so the longest side that fits a 1024
	// atlas is 1023. Bitmaps without ink, such as a space, also end here.
	if (width <= 0 || height <= 0 || width + 1 > size || height + 1 > size)
	{
		return std::nullopt;
	}
	if (shelfX + width + 1 > size)
	{
		// Opens a new shelf below the tallest bitmap of the current one. In a 1024 atlas, a glyph
		// 30 wide at shelfX 1000 would need 1031; if the shelf is at 0 and 40 high, the next
		// starts at 41.
		shelfY += shelfHeight + 1;
		shelfX = 0;
		shelfHeight = 0;
	}
	if (shelfY + height + 1 > size)
	{
		return std::nullopt;
	}
	const int x = shelfX;
	const int y = shelfY;
	for (int row = 0; row < height; ++row)
	{
		// Copied row by row because source rows are pitch bytes apart and atlas rows size bytes.
		std::memcpy(
			&pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)],
			bitmap + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<std::size_t>(width));
	}
	shelfX += width + 1;
	shelfHeight = std::max(shelfHeight, height);
	++version;
	return std::pair{x, y};
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file)
{
	auto face = std::make_unique<Face>();
	if (FT_Init_FreeType(&face->library) != 0)
	{
		core::Log::Error("Font: FreeType did not start");
		return nullptr;
	}
	if (FT_New_Face(face->library, file.string().c_str(), 0, &face->face) != 0)
	{
		core::Log::Error("Font: cannot load " + file.string());
		return nullptr;
	}
	if (FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0)
	{
		core::Log::Error("Font: no Unicode character map in " + file.string());
		return nullptr;
	}
	std::string name = face->face->family_name != nullptr ? face->face->family_name : "";
	return std::shared_ptr<Font>(new Font(std::move(face), std::move(name)));
}

Font::Font(std::unique_ptr<Face> loaded, std::string name) : face(std::move(loaded)), familyName(std::move(name)) {}

// Defined here because destroying the unique_ptr needs the complete Face type.
Font::~Font() = default;

void Font::SetSize(int pixelSize)
{
	// currentSize starts at 0 and callers clamp to at least 1, so the first call always sets the
	// size.
	if (pixelSize != currentSize)
	{
		FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize));
		currentSize = pixelSize;
	}
}

const GlyphMetrics& Font::Glyph(char32_t codepoint, int pixelSize, bool bold)
{
	pixelSize = std::clamp(pixelSize, 1, 512);
	const auto key = std::tuple{codepoint, pixelSize, bold};
	if (const auto found = glyphs.find(key); found != glyphs.end())
	{
		return found->second;
	}
	SetSize(pixelSize);
	GlyphMetrics metrics;
	FT_Face ftFace = face->face;
	const FT_UInt index = FT_Get_Char_Index(ftFace, static_cast<FT_ULong>(codepoint));
	if (FT_Load_Glyph(ftFace, index, FT_LOAD_DEFAULT) == 0)
	{
		if (bold && ftFace->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
		{
			// About 1/24 of the size in 26.6 units, as a bold weight would thicken the stems.
			FT_Outline_Embolden(&ftFace->glyph->outline, static_cast<FT_Pos>(pixelSize * 64 / 24));
		}
		if (FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_NORMAL) == 0)
		{
			const FT_Bitmap& bitmap = ftFace->glyph->bitmap;
			// FreeType's advance is in 1/64 pixel: 640 means 10 pixels. Bold adds the width the
			// outline gained, 1 pixel at size 24.
			metrics.Advance = static_cast<float>(ftFace->glyph->advance.x) / 64.0f + (bold ? pixelSize / 24.0f : 0.0f);
			metrics.Width = static_cast<int>(bitmap.width);
			metrics.Height = static_cast<int>(bitmap.rows);
			metrics.BearingX = ftFace->glyph->bitmap_left;
			metrics.BearingY = ftFace->glyph->bitmap_top;
			if (const auto placed = atlas.Add(bitmap.buffer, metrics.Width, metrics.Height, bitmap.pitch))
			{
				metrics.AtlasX = placed->first;
				metrics.AtlasY = placed->second;
			}
		}
	}
	// Map nodes do not move, so the returned reference survives later insertions.
	return glyphs.emplace(key, metrics).first->second;
}

float Font::LineHeight(int pixelSize)
{
	SetSize(std::clamp(pixelSize, 1, 512));
	return static_cast<float>(face->face->size->metrics.height) / 64.0f;
}

float Font::Ascent(int pixelSize)
{
	SetSize(std::clamp(pixelSize, 1, 512));
	return static_cast<float>(face->face->size->metrics.ascender) / 64.0f;
}

float Font::Descent(int pixelSize)
{
	SetSize(std::clamp(pixelSize, 1, 512));
	// FreeType's descender is negative below the baseline, hence the sign change.
	return -static_cast<float>(face->face->size->metrics.descender) / 64.0f;
}

} // namespace platform::ui
