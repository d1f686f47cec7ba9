#pragma once

#include "platform/render/IRenderBackend.h"
#include "platform/render/internal/GlPrograms.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform::render::internal
{

/// The OpenGL 3.3 core renderer. Needs its GL context current on the calling (main) thread for its whole life.
/// Meshes and textures are uploaded on first use and again when their Version changes; GPU copies of objects that
/// died are freed at the next frame start. Face culling is off (our shapes and strips are seen from both sides).
class GlRenderBackend final : public IRenderBackend
{
public:
	/// present swaps the window's buffers at the end of each frame (may be empty for off-screen use).
	explicit GlRenderBackend(std::function<void()> present);
	~GlRenderBackend() override;

	std::string DeviceName() const override;
	void BeginFrame(int screenWidth, int screenHeight) override;
	void SetRenderTarget(RenderTexture* target) override;
	void Clear(bool clearDepth, bool clearColor, math::Color color) override;
	void SetViewport(PixelRect viewport) override;
	void SetViewProjection(const math::Matrix4x4& view, const math::Matrix4x4& projection) override;
	void Draw(const DrawCall& call) override;
	void Blit(const BlitCall& call) override;
	std::vector<math::Color32> ReadPixels(RenderTexture* source, PixelRect area) override;
	void EndFrame() override;
	void Finish() override;

private:
	struct GpuMesh
	{
		std::weak_ptr<const Mesh> owner;
		std::uint64_t version = 0;
		GLuint vao = 0;
		GLuint vertices = 0;
		GLuint indices = 0;
		GLenum indexType = GL_UNSIGNED_SHORT;
		std::vector<std::pair<std::size_t, GLsizei>> subMeshes; // byte offset, index count
	};
	struct GpuTexture
	{
		std::weak_ptr<const Texture> owner;
		std::uint64_t version = 0;
		GLuint texture = 0;
		GLuint framebuffer = 0;
		GLuint depth = 0;
		int width = 0;
		int height = 0;
	};

	GpuMesh* Upload(const Mesh& mesh);
	GpuTexture* Upload(const Texture& texture);
	/// The GL texture a property or source names; the white texture for none.
	GLuint TextureName(const Texture* texture);
	void ApplyState(const ShaderPass& pass);
	void SetProperties(const GlProgram& program, const Material& material, const PropertySheet* block,
	                   const PropertySheet& globals, const Texture* mainTexture);
	void FreeDead();
	void FullTargetViewport();

	std::function<void()> present;
	GlPrograms programs;
	std::map<std::uint64_t, GpuMesh> meshes;
	std::map<std::uint64_t, GpuTexture> textures;
	GLuint white = 0;
	GLuint emptyVao = 0;
	math::Matrix4x4 viewProjection = math::Matrix4x4::Identity();
	int screenWidth = 1;
	int screenHeight = 1;
	int targetWidth = 1;
	int targetHeight = 1;
	GLuint boundFramebuffer = 0;
};

} // namespace platform::render::internal
