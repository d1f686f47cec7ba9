#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace platform::ui
{

/// Metrics of one glyph at one pixel size, in pixels: pen advance, bitmap size and the bitmap's offset from the pen
/// (x right, y up to the bitmap's top). Atlas places the bitmap in the font's glyph atlas.
struct GlyphMetrics
{
	float Advance = 0.0f;
	int Width = 0;
	int Height = 0;
	int BearingX = 0;
	int BearingY = 0;
	/// Position of the bitmap in the atlas (pixels); width/height 0 for glyphs without ink (space).
	int AtlasX = 0;
	int AtlasY = 0;
};

/// One-channel coverage atlas the glyph bitmaps are packed into (shelves, left to right). Only the upload to a
/// texture needs GL; the pixels are kept here.
class GlyphAtlas
{
public:
	/// [Limit: size >= 16]
	explicit GlyphAtlas(int size);
	int Size() const { return size; }
	/// Coverage bytes, size * size, rows from the top.
	const std::vector<std::uint8_t>& Pixels() const { return pixels; }
	/// Copies a width x height bitmap (rows from the top, pitch bytes apart) in; returns its position, nullopt when
	/// the atlas is full.
	std::optional<std::pair<int, int>> Add(const std::uint8_t* bitmap, int width, int height, int pitch);
	/// Grows whenever pixels change, so a renderer knows to upload again.
	std::uint64_t Version() const { return version; }

private:
	std::vector<std::uint8_t> pixels;
	int size;
	int shelfX = 0;
	int shelfY = 0;
	int shelfHeight = 0;
	std::uint64_t version = 0;
};

/// A font face loaded through FreeType, with glyph metrics and bitmaps per (code point, pixel size, bold) cached
/// and packed into its atlas. Bold is synthesised by emboldening the outline. Main thread only.
class Font
{
public:
	/// Loads a TrueType/OpenType file; nullptr (with a logged error) when it cannot be read or parsed.
	static std::shared_ptr<Font> Load(const std::filesystem::path& file);
	~Font();
	Font(const Font&) = delete;
	Font& operator=(const Font&) = delete;

	const std::string& FamilyName() const { return familyName; }
	/// Metrics of codepoint at pixelSize [Limit: 1..512; clamped]. A code point the face lacks gives the face's
	/// missing-glyph box.
	const GlyphMetrics& Glyph(char32_t codepoint, int pixelSize, bool bold);
	/// Distance between baselines, ascent above and descent below the baseline (positive), in pixels.
	float LineHeight(int pixelSize);
	float Ascent(int pixelSize);
	float Descent(int pixelSize);
	GlyphAtlas& Atlas() { return atlas; }

private:
	struct Face;
	Font(std::unique_ptr<Face> face, std::string name);
	void SetSize(int pixelSize);

	std::unique_ptr<Face> face;
	std::string familyName;
	std::map<std::tuple<char32_t, int, bool>, GlyphMetrics> glyphs; // ordered: deterministic packing order
	GlyphAtlas atlas{1024};
	int currentSize = 0;
};

} // namespace platform::ui
