/*
 * Converts between PNG bytes and pixel arrays through SDL surfaces, flipping the rows because the
 * arrays start at the bottom and PNG at the top. Decoding reads straight from the caller's memory;
 * encoding writes through a small set of stream callbacks that append to a byte vector. Failures
 * are reported by an empty result, without exceptions or log entries of their own.
 */
#include "platform/render/internal/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace platform::render::internal
{
namespace
{

struct SurfaceDeleter
{
	void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// SDL_RWops writer that appends to a byte vector (SDL has no growable memory stream).
size_t AppendWrite(SDL_RWops* context, const void* data, size_t size, size_t count)
{
	auto* out = static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1);
	const auto* bytes = static_cast<const std::uint8_t*>(data);
	out->insert(out->end(), bytes, bytes + size * count);
	// SDL counts objects here, not bytes; a smaller number would signal a failed write.
	return count;
}

Sint64 AppendSize(SDL_RWops* context)
{
	return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(context->hidden.unknown.data1)->size());
}

Sint64 AppendSeek(SDL_RWops* context, Sint64 offset, int whence)
{
	// The encoder only asks where it is; the stream is append-only.
	return offset == 0 && whence != RW_SEEK_SET ? AppendSize(context) : -1;
}

// Frees only the stream object; the vector belongs to EncodePng.
int AppendClose(SDL_RWops* context)
{
	SDL_FreeRW(context);
	return 0;
}

} // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes)
{
	if (bytes.empty())
	{
		return std::nullopt;
	}
	SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
	if (stream == nullptr)
	{
		return std::nullopt;
	}
	SurfacePtr loaded(IMG_LoadPNG_RW(stream));
	// IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not loading worked.
	SDL_RWclose(stream);
	if (!loaded || loaded->w <= 0 || loaded->h <= 0 || loaded->w > MaxPngSide || loaded->h > MaxPngSide)
	{
		return std::nullopt;
	}
	// RGBA32 means the bytes lie in the order R, G, B, A on any machine, whatever format the PNG
	// had.
	SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
	if (!rgba)
	{
		return std::nullopt;
	}
	Image image;
	image.width = rgba->w;
	image.height = rgba->h;
	image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
	const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
	for (int row = 0; row < image.height; ++row)
	{
		// PNG rows run top down; ours bottom up.
		const std::uint8_t* line = source + static_cast<std::ptrdiff_t>(image.height - 1 - row) * rgba->pitch;
		std::memcpy(&image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width)], line,
		            static_cast<std::size_t>(image.width) * 4);
	}
	return image;
}

// Returns an empty vector if a side is not positive, the pixel count does not match or SDL fails.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const math::Color32> pixels)
{
	std::vector<std::uint8_t> out;
	if (width <= 0 || height <= 0 ||
	    pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
	{
		return out;
	}
	SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
	if (!surface)
	{
		return out;
	}
	auto* target = static_cast<std::uint8_t*>(surface->pixels);
	for (int row = 0; row < height; ++row)
	{
		std::memcpy(target + static_cast<std::ptrdiff_t>(height - 1 - row) * surface->pitch,
		            &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)],
		            static_cast<std::size_t>(width) * 4);
	}
	SDL_RWops* stream = SDL_AllocRW();
	if (stream == nullptr)
	{
		return out;
	}
	stream->size = AppendSize;
	stream->seek = AppendSeek;
	stream->read = nullptr;
	stream->write = AppendWrite;
	stream->close = AppendClose;
	stream->type = SDL_RWOPS_UNKNOWN;
	stream->hidden.unknown.data1 = &out;
	// The final 1 makes SDL_image close the stream, which runs AppendClose, so it must not be used
	// or freed afterwards.
	if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0)
	{
		// Drops the bytes already written, so a caller never gets half a PNG.
		out.clear();
	}
	return out;
}

} // namespace platform::render::internal
