/*
 * Covers the life of a command buffer: recording, execution by the render system, and reuse
 * through the pool. Recording only appends commands; ExecuteCommandBuffer later resolves
 * temporaries and materials and issues calls to the null backend, whose call list the tests
 * inspect. Errors such as an unknown temporary or a missing pass therefore show up at execution. A
 * buffer keeps its commands after a run and can be executed again.
 */
#include "platform/render/CommandBuffer.h"

#include "RenderTestSupport.h"
#include "platform/core/EngineObject.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Texture2D.h"

namespace platform::render::testing
{
namespace
{

class CommandBufferTest : public RenderFixture
{
};

TEST_F(CommandBufferTest, RecordingKeepsCommandsInOrderAndDoesNoWork)
{
	auto target = std::make_shared<RenderTexture>(16, 8, 0, RenderTextureFormat::RG16F);
	target->SetName("Fog");
	auto material = MakeMaterial("Hidden/FastBlur", "Blur");
	CommandBuffer buffer("Fog");
	const int temp = Shader::PropertyToID("_TempRT");
	// The negative size is recorded as given and appears as -1x-1 in the description, because
	// recording doesn't resolve it to pixels.
	buffer.GetTemporaryRT(temp, -1, -1, 0, FilterMode::Point, RenderTextureFormat::ARGB32);
	buffer.SetRenderTarget(RenderTargetIdentifier::FromTexture(target));
	buffer.ClearRenderTarget(false, true, math::Color::Black());
	buffer.SetGlobalVector(Shader::PropertyToID("_Parameter"), {3, -3, 0, 0});
	buffer.Blit(RenderTargetIdentifier::FromTexture(target), RenderTargetIdentifier::FromTemporary(temp), material, 1);
	buffer.EnableShaderKeyword("INVERSION_ON");
	buffer.ReleaseTemporaryRT(temp);

	const std::vector<std::string> expected = {
		"GetTemporary _TempRT -1x-1 depth 0",
		"SetRenderTarget Texture(Fog 16x8)",
		"Clear depth=0 color=1 #000000FF",
		"SetGlobal _Parameter",
		"Blit Texture(Fog 16x8) -> Temporary(_TempRT) Blur pass 1",
		"EnableKeyword INVERSION_ON",
		"ReleaseTemporary _TempRT",
	};
	std::vector<std::string> lines;
	for (const RenderCommand& command : buffer.Commands())
	{
		lines.push_back(DescribeCommand(command));
	}
	EXPECT_EQ(lines, expected);
	// Nothing has been executed, so neither the frame's command list nor the global properties may
	// show a trace of the recording.
	EXPECT_TRUE(system->CurrentFrameCommands().empty());
	EXPECT_FALSE(system->Globals().Has(Shader::PropertyToID("_Parameter")));
}

TEST_F(CommandBufferTest, ExecutionOutsideACameraUsesTheScreenAndReleasesItsTemporaries)
{
	auto result = std::make_shared<RenderTexture>(8, 8, 0, RenderTextureFormat::ARGB32);
	CommandBuffer buffer("Paint");
	// Negative sizes divide the screen: -2 on a 320 x 240 screen gives 160 x 120. No matching
	// release is recorded, so the end of the execution has to give the temporary back.
	buffer.GetTemporaryRT(7, -2, -2, 0, FilterMode::Point, RenderTextureFormat::ARGB32);
	buffer.SetRenderTarget(RenderTargetIdentifier::FromTemporary(7));
	buffer.ClearRenderTarget(true, true, math::Color::Green());
	buffer.Blit(RenderTargetIdentifier::FromTemporary(7), RenderTargetIdentifier::FromTexture(result), nullptr, -1);
	buffer.SetGlobalFloat(Shader::PropertyToID("_Level"), 0.25f);
	buffer.SetGlobalInt(Shader::PropertyToID("_MaxLevel"), 12);
	buffer.EnableShaderKeyword("INVERSION_ON");

	system->ExecuteCommandBuffer(buffer);
	// The second run shows that executing doesn't use up the buffer: its seven commands are logged
	// twice, 14 in all.
	system->ExecuteCommandBuffer(buffer);

	EXPECT_EQ(system->Stats().commandBuffersExecuted, 2u);
	EXPECT_EQ(system->CurrentFrameCommands().size(), 2 * buffer.Commands().size());
	EXPECT_EQ(system->TemporariesInUse(), 0u);
	EXPECT_EQ(system->TemporariesFree(), 1u) << "the second run reused the first run's temporary";
	// Global values and keywords set by a buffer stay in force after it ends, unlike its
	// temporaries.
	EXPECT_EQ(system->Globals().Float(Shader::PropertyToID("_Level")), 0.25f);
	EXPECT_EQ(system->Globals().Int(Shader::PropertyToID("_MaxLevel")), 12);
	EXPECT_TRUE(Shader::IsKeywordEnabled("INVERSION_ON"));

	// The temporary was half the screen; its green fill reached the result texture.
	const auto clear =
		std::find_if(backend->Calls().begin(), backend->Calls().end(),
	                 [](const NullBackendCall& call) { return call.kind == NullBackendCall::Kind::Clear; });
	// This must stop the test on failure, because the iterator is dereferenced next.
	ASSERT_NE(clear, backend->Calls().end());
	EXPECT_NE(clear->targetId, 0u);
	// ReadPixels takes its pixels from the active render texture, so the result has to be made
	// active first.
	RenderTexture::SetActive(result);
	Texture2D readBack(8, 8);
	readBack.ReadPixels({0, 0, 8, 8}, 0, 0);
	EXPECT_EQ(readBack.GetPixel(3, 3), math::Color32(0, 255, 0, 255));
}

TEST_F(CommandBufferTest, UnknownTemporaryIdsAreSkippedWithOneLoggedError)
{
	core::LogCapture log;
	CommandBuffer buffer("Broken");
	// No GetTemporaryRT was recorded for this id. It is used by two commands in two runs, four
	// times in all, yet only one error may be logged.
	buffer.SetRenderTarget(RenderTargetIdentifier::FromTemporary(4242));
	buffer.Blit(RenderTargetIdentifier::FromTemporary(4242), RenderTargetIdentifier::CameraTarget(), nullptr, 0);
	system->ExecuteCommandBuffer(buffer);
	system->ExecuteCommandBuffer(buffer);
	EXPECT_EQ(log.Count(core::LogLevel::Error), 1u);
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "4242"));
	// Both commands must be dropped entirely; passing either on with a substitute target would
	// draw over something the buffer never named.
	for (const NullBackendCall& call : backend->Calls())
	{
		EXPECT_NE(call.kind, NullBackendCall::Kind::SetRenderTarget);
		EXPECT_NE(call.kind, NullBackendCall::Kind::Blit);
	}
}

TEST_F(CommandBufferTest, BlittingATextureIntoItselfCopiesItAsideFirst)
{
	auto texture = std::make_shared<RenderTexture>(4, 4, 0, RenderTextureFormat::ARGB32);
	auto gray = MakeMaterial("Zarnok/Grayscale", "Gray");
	CommandBuffer buffer("InPlace");
	buffer.SetRenderTarget(RenderTargetIdentifier::FromTexture(texture));
	buffer.ClearRenderTarget(false, true, math::Color::Blue());
	buffer.Blit(RenderTargetIdentifier::FromTexture(texture), RenderTargetIdentifier::FromTexture(texture), gray, 0);
	system->ExecuteCommandBuffer(buffer);

	std::vector<NullBackendCall> blits;
	for (const NullBackendCall& call : backend->Calls())
	{
		if (call.kind == NullBackendCall::Kind::Blit)
		{
			blits.push_back(call);
		}
	}
	// A texture can't be read while it is being drawn to, so the single recorded blit becomes two:
	// a plain copy into another target, then the material's pass from that copy back into the
	// texture.
	ASSERT_EQ(blits.size(), 2u);
	EXPECT_EQ(blits[0].material, "Hidden/BlitCopy");
	EXPECT_NE(blits[0].targetId, texture->Id());
	EXPECT_EQ(blits[1].material, "Gray");
	EXPECT_EQ(blits[1].targetId, texture->Id());
	// For a blit, detail holds the id of the source texture as text.
	EXPECT_EQ(blits[1].detail, std::to_string(blits[0].targetId)) << "the material read the copy";
	EXPECT_EQ(system->TemporariesInUse(), 0u);
}

TEST_F(CommandBufferTest, DrawRendererUsesTheRenderersMaterialAndSkipsDestroyedRenderers)
{
	MeshRenderer& box = MakeBox("Box", {0, 0, 0}, MakeMaterial("Zarnok/SimpleLit", "Lit"));
	auto outline = MakeMaterial("Zarnok/Outline", "Outline");
	CommandBuffer buffer("AfterFog");
	// A null material means the renderer's own one, here "Lit". Pass -1 below asks for all passes,
	// and the single "Box Outline 0" entry shows the outline shader has just one.
	buffer.DrawRenderer(box, nullptr, 0, 0);
	buffer.DrawRenderer(box, outline, 0, -1);
	system->ExecuteCommandBuffer(buffer);
	std::vector<std::string> draws;
	for (const NullBackendCall& call : backend->Calls())
	{
		if (call.kind == NullBackendCall::Kind::Draw)
		{
			draws.push_back(call.detail + " " + call.material + " " + std::to_string(call.pass));
		}
	}
	EXPECT_EQ(draws, (std::vector<std::string>{"Box Lit 0", "Box Outline 0"}));

	core::EngineObject::DestroyNow(box.Object());
	// The buffer still holds both commands for the destroyed renderer. The draw counter keeps
	// adding up over executions, so it is compared with its value just before this run.
	const std::uint64_t before = system->Stats().drawCalls;
	system->ExecuteCommandBuffer(buffer);
	EXPECT_EQ(system->Stats().drawCalls, before);
}

TEST_F(CommandBufferTest, AllPassesDrawsEveryPassOfTheShader)
{
	auto character = MakeMaterial("Shader Graphs/CharacterShader", "Character");
	CommandBuffer buffer("Preview");
	buffer.DrawMesh(MeshPrimitives::Quad(), math::Matrix4x4::Identity(), character, 0, -1);
	buffer.DrawMesh(MeshPrimitives::Quad(), math::Matrix4x4::Identity(), character, 0, 5);
	// Capture starts after recording and still sees the error, so the pass number is checked at
	// execution. The two draws come from pass -1, one for each pass of the shader; the command
	// with pass 5 adds none.
	core::LogCapture log;
	system->ExecuteCommandBuffer(buffer);
	EXPECT_EQ(system->Stats().drawCalls, 2u);
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "has no pass 5"));
}

TEST_F(CommandBufferTest, ThePoolHandsOutReleasedBuffersCleared)
{
	std::unique_ptr<CommandBuffer> first = CommandBufferPool::Get("First");
	first->ClearRenderTarget(true, true, math::Color::Black());
	// Ownership moves to the pool below, so the raw pointer is kept only to compare addresses and
	// is never dereferenced.
	CommandBuffer* address = first.get();
	// The pool is static and may already hold buffers from earlier tests, so the count is checked
	// relative to this value.
	const std::size_t freeBefore = CommandBufferPool::FreeCount();
	CommandBufferPool::Release(std::move(first));
	EXPECT_EQ(CommandBufferPool::FreeCount(), freeBefore + 1);
	std::unique_ptr<CommandBuffer> second = CommandBufferPool::Get("Second");
	EXPECT_EQ(second.get(), address);
	EXPECT_EQ(second->Name(), "Second");
	EXPECT_TRUE(second->Commands().empty());
	CommandBufferPool::Release(std::move(second));
}

} // namespace
} // namespace platform::render::testing
