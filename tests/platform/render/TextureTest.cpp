/*
 * Checks pixel storage, PNG coding and the life cycle of render textures. Plain textures are
 * written, encoded and decoded without a render system. The temporary-texture tests use the render
 * fixture, because they take targets from the shared pool or run a command buffer on the null
 * backend and read the pixels back. Log capture is used where a failure is reported by a message
 * and not by an exception.
 */
#include "RenderTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Texture2D.h"

namespace platform::render::testing
{
namespace
{

TEST(Texture2D, PngRoundTripKeepsPixelsAndBottomUpRows)
{
	Texture2D image(3, 2);
	image.SetPixel(0, 0, {255, 0, 0, 255}); // bottom left
	image.SetPixel(2, 1, {0, 0, 255, 128}); // top right
	image.SetPixel(1, 1, {10, 20, 30, 40});
	image.SetPixel(7, 7, {1, 1, 1, 1}); // outside: ignored
	const std::vector<std::uint8_t> png = image.EncodeToPNG();
	// A PNG begins with a signature of eight bytes, so anything useful must be longer.
	ASSERT_GT(png.size(), 8u);
	EXPECT_EQ(png[1], 'P');
	const std::shared_ptr<Texture2D> decoded = Texture2D::FromPng(png);
	ASSERT_NE(decoded, nullptr);
	ASSERT_EQ(decoded->Width(), 3);
	ASSERT_EQ(decoded->Height(), 2);
	EXPECT_EQ(std::vector<math::Color32>(decoded->Pixels().begin(), decoded->Pixels().end()),
	          std::vector<math::Color32>(image.Pixels().begin(), image.Pixels().end()));
	// Reading clamps where writing ignores: in a 3 x 2 image (-5, 99) becomes (0, 1), while the
	// write to (7, 7) above changed nothing.
	EXPECT_EQ(decoded->GetPixel(-5, 99), decoded->GetPixel(0, 1)) << "reads clamp to the edge";
}

TEST(Texture2D, BrokenPngBytesGiveNoTexture)
{
	core::LogCapture log;
	Texture2D image(2, 2);
	std::vector<std::uint8_t> png = image.EncodeToPNG();
	// The inputs fail at different depths: no bytes at all, a cut-off signature, a real file that
	// ends halfway, and bytes that are no PNG.
	const std::vector<std::vector<std::uint8_t>> broken = {
		{},
		{0x89, 'P', 'N', 'G'},
		std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)),
		std::vector<std::uint8_t>(64, 0xAB),
	};
	for (const auto& bytes : broken)
	{
		EXPECT_EQ(Texture2D::FromPng(bytes), nullptr) << bytes.size();
	}
	// At least one error per input is required; more are allowed, as one bad file may log several.
	EXPECT_GE(log.Count(core::LogLevel::Error), broken.size());
}

TEST(RenderTexture, SizesAreRaisedToOnePixelAndFormatsChecked)
{
	RenderTexture tiny(0, -4, 0, RenderTextureFormat::RG16F);
	EXPECT_EQ(tiny.Width(), 1);
	EXPECT_EQ(tiny.Height(), 1);
	EXPECT_EQ(tiny.Descriptor().width, 1);
	EXPECT_THROW(RenderTexture(8, 8, 8, RenderTextureFormat::ARGB32), core::AssertionException);
	EXPECT_FALSE(tiny.IsCreated());
	EXPECT_TRUE(tiny.Create());
	// Releasing must raise the version, so that a holder of the old number can tell that the
	// contents are gone.
	const std::uint64_t version = tiny.Version();
	tiny.Release();
	EXPECT_FALSE(tiny.IsCreated());
	EXPECT_GT(tiny.Version(), version);
}

class TemporaryTextureTest : public RenderFixture
{
};

TEST_F(TemporaryTextureTest, ReleasedTemporariesAreReusedForTheSameDescriptorOnly)
{
	const RenderTextureDescriptor half{160, 120, RenderTextureFormat::ARGB32, 0, 1};
	std::shared_ptr<RenderTexture> first = RenderTexture::GetTemporary(half, FilterMode::Point);
	std::shared_ptr<RenderTexture> second = RenderTexture::GetTemporary(half, FilterMode::Point);
	EXPECT_NE(first, second) << "both are in use";
	RenderTexture::ReleaseTemporary(first);
	// The texture handed out here is in use again, so only second can be free for the requests
	// that follow.
	EXPECT_EQ(RenderTexture::GetTemporary(half, FilterMode::Point), first);
	RenderTexture::ReleaseTemporary(second);
	// After its release second is free and fits in size and format, so getting another texture
	// shows that the filter is part of the match.
	EXPECT_NE(RenderTexture::GetTemporary(half, FilterMode::Bilinear), second) << "another filter";
	RenderTextureDescriptor rg = half;
	rg.colorFormat = RenderTextureFormat::RG16F;
	EXPECT_NE(RenderTexture::GetTemporary(rg, FilterMode::Point), second) << "another format";
	core::LogCapture log;
	// This texture was made directly and did not come from the pool, so giving it back only logs a
	// warning.
	RenderTexture::ReleaseTemporary(std::make_shared<RenderTexture>(half));
	EXPECT_EQ(log.Count(core::LogLevel::Warning), 1u);
}

TEST_F(TemporaryTextureTest, ReadPixelsClipsToTheSourceAndReadsTheNullFill)
{
	auto target = std::make_shared<RenderTexture>(4, 4, 0, RenderTextureFormat::ARGB32);
	CommandBuffer buffer("Fill");
	buffer.SetRenderTarget(RenderTargetIdentifier::FromTexture(target));
	buffer.ClearRenderTarget(false, true, math::Color(1.0f, 0.5f, 0.0f, 1.0f));
	system->ExecuteCommandBuffer(buffer);
	RenderTexture::SetActive(target);
	Texture2D readBack(4, 4);
	// Half the requested rectangle lies left of the source; those pixels stay untouched.
	readBack.ReadPixels({-2, 0, 4, 4}, 0, 0);
	// The rectangle starts at x = -2, so columns 0 and 1 have no source, while columns 2 and 3
	// read source columns 0 and 1.
	EXPECT_EQ(readBack.GetPixel(0, 0), math::Color32(0, 0, 0, 0));
	// The green value 0.5 is stored as 127.5 rounded up to 128.
	EXPECT_EQ(readBack.GetPixel(2, 0), math::Color32(255, 128, 0, 255));
	EXPECT_EQ(readBack.GetPixel(3, 3), math::Color32(255, 128, 0, 255));
	RenderTexture::SetActive(nullptr);
	// With no active texture the read comes from the screen. Alpha 255 shows that the pixel was
	// really written, since it was still 0 after the clipped read.
	readBack.ReadPixels({0, 0, 4, 4}, 0, 0);
	EXPECT_EQ(readBack.GetPixel(0, 0), math::Color32(0, 0, 0, 255)) << "the screen was never cleared";
}

} // namespace
} // namespace platform::render::testing
