/*
 * Draws meshes and full-screen blits through OpenGL, keeping GPU copies of meshes and textures in
 * maps keyed by object id. BeginFrame frees the copies of dead objects and selects the screen;
 * target, viewport and matrices are then set and used by the draws that follow. A draw fetches its
 * program, uploads what is missing or out of date, fills the uniforms, applies the pass state and
 * issues the call. Uploads can happen in the middle of a draw, so they restore the framebuffer
 * recorded in boundFramebuffer, and the order of steps inside a draw matters.
 */
#include "platform/render/internal/GlRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PropertySheet.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

#include <cstring>

namespace platform::render::internal
{
namespace
{

/// Interleaved vertex: position, normal, uv, colour (normalised bytes).
struct GpuVertex
{
	float position[3];
	float normal[3];
	float uv[2];
	std::uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes: the check guards against padding, as the whole array is copied to GL and
// read back with this stride.
static_assert(sizeof(GpuVertex) == 36);

GLenum GlFilter(FilterMode filter)
{
	return filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
}

// Acts on the texture bound to the active unit. The minifying filter must be set because GL's
// default expects mipmaps, and only level 0 is ever uploaded here.
void SetSampling(FilterMode filter)
{
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GlFilter(filter)));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GlFilter(filter)));
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

/// Defaults of properties no sheet sets.
math::Vector4 DefaultVector(std::string_view name)
{
	// Colours are multiplied in by the shaders, so white leaves the result unchanged while zero
	// would make it vanish.
	if (name == "_Color" || name == "_ColorInner" || name == "_ColorOuter")
	{
		return math::Vector4::One();
	}
	return math::Vector4::Zero();
}

float DefaultFloat(std::string_view name)
{
	// A grayscale blit whose level is not set anywhere therefore turns fully gray.
	return name == "_Level" ? 1.0f : 0.0f;
}

// The first sheet that has the property wins: the per-draw block, then the material, then the
// globals. Blits pass no block.
const PropertyValue* Lookup(int id, const PropertySheet* block, const PropertySheet& material,
                            const PropertySheet& globals)
{
	if (block != nullptr)
	{
		if (const PropertyValue* value = block->Find(id))
		{
			return value;
		}
	}
	if (const PropertyValue* value = material.Find(id))
	{
		return value;
	}
	return globals.Find(id);
}

// Floats live in the x component of the vector; only integers have a field of their own.
float AsFloat(const PropertyValue& value)
{
	return value.type == PropertyType::Int ? static_cast<float>(value.integer) : value.vector.x;
}

} // namespace

// The state set here is not touched again by the other methods, so code sharing this context must
// leave culling, depth function and pixel alignment as they are.
GlRenderBackend::GlRenderBackend(std::function<void()> presentFrame) : present(std::move(presentFrame))
{
	// Stands in for missing textures: sampling it gives 1 in each channel, which is neutral when
	// multiplied.
	const std::uint8_t pixel[4] = {255, 255, 255, 255};
	glGenTextures(1, &white);
	glBindTexture(GL_TEXTURE_2D, white);
	SetSampling(FilterMode::Point);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
	// The core profile refuses to draw without a bound vertex array, even when the vertex shader
	// reads no attributes, as with blits.
	glGenVertexArrays(1, &emptyVao);
	glDisable(GL_CULL_FACE);
	glDepthFunc(GL_LEQUAL);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// The programs member is destroyed after this body has run, so the context must stay current until
// the whole object is gone. GL ignores the zero names of textures that have no framebuffer or
// depth buffer.
GlRenderBackend::~GlRenderBackend()
{
	for (auto& [id, mesh] : meshes)
	{
		glDeleteVertexArrays(1, &mesh.vao);
		glDeleteBuffers(1, &mesh.vertices);
		glDeleteBuffers(1, &mesh.indices);
	}
	for (auto& [id, texture] : textures)
	{
		glDeleteTextures(1, &texture.texture);
		glDeleteFramebuffers(1, &texture.framebuffer);
		glDeleteRenderbuffers(1, &texture.depth);
	}
	glDeleteTextures(1, &white);
	glDeleteVertexArrays(1, &emptyVao);
}

std::string GlRenderBackend::DeviceName() const
{
	const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
	return renderer != nullptr ? renderer : "OpenGL";
}

void GlRenderBackend::BeginFrame(int width, int height)
{
	// Stored before SetRenderTarget(nullptr) below, which copies them as the target size. A
	// minimised window of size 0 counts as 1 x 1.
	screenWidth = std::max(width, 1);
	screenHeight = std::max(height, 1);
	FreeDead();
	SetRenderTarget(nullptr);
}

// An expired owner means that the mesh or texture has been destroyed. Erasing returns the next
// iterator, so the loops step forward only when they keep an entry.
void GlRenderBackend::FreeDead()
{
	for (auto it = meshes.begin(); it != meshes.end();)
	{
		if (it->second.owner.expired())
		{
			glDeleteVertexArrays(1, &it->second.vao);
			glDeleteBuffers(1, &it->second.vertices);
			glDeleteBuffers(1, &it->second.indices);
			it = meshes.erase(it);
		}
		else
		{
			++it;
		}
	}
	for (auto it = textures.begin(); it != textures.end();)
	{
		if (it->second.owner.expired())
		{
			glDeleteTextures(1, &it->second.texture);
			glDeleteFramebuffers(1, &it->second.framebuffer);
			glDeleteRenderbuffers(1, &it->second.depth);
			it = textures.erase(it);
		}
		else
		{
			++it;
		}
	}
}

void GlRenderBackend::SetRenderTarget(RenderTexture* target)
{
	if (target == nullptr)
	{
		boundFramebuffer = 0;
		targetWidth = screenWidth;
		targetHeight = screenHeight;
	}
	else
	{
		// Uploading may bind and clear other framebuffers, so the bind below has to come after it.
		GpuTexture* gpu = Upload(*target);
		boundFramebuffer = gpu != nullptr ? gpu->framebuffer : 0;
		targetWidth = target->Width();
		targetHeight = target->Height();
	}
	glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer);
	FullTargetViewport();
}

// The scissor follows the viewport because glClear ignores the viewport and is limited only by the
// scissor.
void GlRenderBackend::FullTargetViewport()
{
	glViewport(0, 0, targetWidth, targetHeight);
	glScissor(0, 0, targetWidth, targetHeight);
	glEnable(GL_SCISSOR_TEST);
}

// Clears only inside the current scissor rectangle, which is the area last given to SetViewport or
// else the full target.
void GlRenderBackend::Clear(bool clearDepth, bool clearColor, math::Color color)
{
	GLbitfield mask = 0;
	if (clearColor)
	{
		glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
		glClearColor(color.r, color.g, color.b, color.a);
		mask |= GL_COLOR_BUFFER_BIT;
	}
	if (clearDepth)
	{
		// glClear obeys the depth mask, and the last pass drawn may have switched depth writing
		// off.
		glDepthMask(GL_TRUE);
		glClearDepth(1.0);
		mask |= GL_DEPTH_BUFFER_BIT;
	}
	if (mask != 0)
	{
		glClear(mask);
	}
}

void GlRenderBackend::SetViewport(PixelRect viewport)
{
	glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
	glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
	glEnable(GL_SCISSOR_TEST);
}

void GlRenderBackend::SetViewProjection(const math::Matrix4x4& view, const math::Matrix4x4& projection)
{
	// Vectors are columns, so the view applies first; the shader then multiplies this by the
	// model-transformed position.
	viewProjection = projection * view;
}

void GlRenderBackend::ApplyState(const ShaderPass& pass)
{
	if (pass.blend == BlendMode::AlphaBlend)
	{
		glEnable(GL_BLEND);
		// Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5 gives
		// 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give only 0.5.
		glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	}
	else
	{
		glDisable(GL_BLEND);
	}
	if (pass.depthTest)
	{
		glEnable(GL_DEPTH_TEST);
	}
	else
	{
		glDisable(GL_DEPTH_TEST);
	}
	// GL writes no depth at all while the depth test is disabled, so depthWrite has an effect only
	// together with depthTest.
	glDepthMask(pass.depthWrite ? GL_TRUE : GL_FALSE);
}

// The program must already be in use, as glUniform writes to the current one. Values persist in
// the program between draws, so unset properties are written with their defaults instead of being
// skipped; otherwise the previous material's values would show through.
void GlRenderBackend::SetProperties(const GlProgram& program, const Material& material, const PropertySheet* block,
                                    const PropertySheet& globals, const Texture* mainTexture)
{
	for (const GlUniform& uniform : program.properties)
	{
		const PropertyValue* value = Lookup(uniform.propertyId, block, material.Properties(), globals);
		switch (uniform.type)
		{
			case GL_FLOAT:
				glUniform1f(uniform.location, value != nullptr ? AsFloat(*value) : DefaultFloat(uniform.name));
				break;
			case GL_INT:
				glUniform1i(uniform.location, value != nullptr ? static_cast<int>(AsFloat(*value)) : 0);
				break;
			case GL_FLOAT_VEC4:
			{
				// A value of another type counts as unset and falls back to the default.
				const math::Vector4 v = value != nullptr && value->type == PropertyType::Vector
				                            ? value->vector
				                            : DefaultVector(uniform.name);
				glUniform4f(uniform.location, v.x, v.y, v.z, v.w);
				break;
			}
			case GL_SAMPLER_2D:
			{
				// A blit's source takes precedence over any _MainTex in the sheets. Without a
				// source the property is used, and failing that the white texture.
				const Texture* texture = uniform.unit == 0 && mainTexture != nullptr ? mainTexture : nullptr;
				if (texture == nullptr && value != nullptr && value->type == PropertyType::Texture)
				{
					texture = value->texture.get();
				}
				// The unit is selected first because TextureName may upload, which binds a texture
				// to the active unit and would otherwise replace the one bound for the previous
				// sampler.
				glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.unit));
				glBindTexture(GL_TEXTURE_2D, TextureName(texture));
				break;
			}
			default:
				break;
		}
	}
	// Later uploads and bindings then work on unit 0.
	glActiveTexture(GL_TEXTURE0);
}

// Silently draws nothing if the program failed to build, the program is a blit, or the submesh is
// missing or empty. A negative submesh index turns into a huge unsigned number and fails the same
// range check.
void GlRenderBackend::Draw(const DrawCall& call)
{
	const GlProgram* program = programs.Get(call.pass.program);
	GpuMesh* mesh = Upload(call.mesh);
	if (program == nullptr || mesh == nullptr || GlPrograms::IsBlit(call.pass.program) ||
	    static_cast<std::size_t>(call.subMesh) >= mesh->subMeshes.size())
	{
		return;
	}
	const auto [offset, count] = mesh->subMeshes[static_cast<std::size_t>(call.subMesh)];
	if (count == 0)
	{
		return;
	}
	glUseProgram(program->program);
	// No transpose is requested, so GL reads sixteen floats starting at m00 as four consecutive
	// columns.
	glUniformMatrix4fv(program->model, 1, GL_FALSE, &call.model.m00);
	glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, &viewProjection.m00);
	SetProperties(*program, call.material, call.properties, call.globals, nullptr);
	// Must follow SetProperties: uploading a render texture there turns the depth mask on, and
	// this sets it to what the pass asks for.
	ApplyState(call.pass);
	glBindVertexArray(mesh->vao);
	// With an index buffer bound through the vertex array, the pointer argument is a byte offset
	// into that buffer.
	glDrawElements(GL_TRIANGLES, count, mesh->indexType, reinterpret_cast<const void*>(offset));
	glBindVertexArray(0);
}

void GlRenderBackend::Blit(const BlitCall& call)
{
	ShaderProgram which = call.pass.program;
	if (!GlPrograms::IsBlit(which))
	{
		which = ShaderProgram::BlitCopy; // a mesh material used for a blit copies
	}
	const GlProgram* program = programs.Get(which);
	if (program == nullptr)
	{
		return;
	}
	// Replaces any viewport set earlier and does not restore it, so a caller drawing into part of
	// the target must set the viewport again after a blit.
	FullTargetViewport();
	glUseProgram(program->program);
	if (program->texelSize >= 0)
	{
		// Without a source the size is 1 x 1, matching the white texture. A 256 x 128 source gives
		// (1/256, 1/128, 256, 128).
		const float width = call.source != nullptr ? static_cast<float>(call.source->Width()) : 1.0f;
		const float height = call.source != nullptr ? static_cast<float>(call.source->Height()) : 1.0f;
		glUniform4f(program->texelSize, 1.0f / width, 1.0f / height, width, height);
	}
	SetProperties(*program, call.material, nullptr, call.globals, call.source);
	ApplyState(call.pass);
	// Comes after ApplyState, which may have enabled the test. It also keeps the blit from writing
	// depth.
	glDisable(GL_DEPTH_TEST);
	glBindVertexArray(emptyVao);
	// Vertex ids 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2), which land at (-1, -1),
	// (3, -1) and (-1, 3). Clipping leaves exactly the target, with v_Uv from 0 to 1.
	glDrawArrays(GL_TRIANGLES, 0, 3);
	glBindVertexArray(0);
}

// Rows come back bottom first, as GL stores them. A null source reads framebuffer 0, the screen.
// The area's width and height must not be negative, since they are converted to unsigned sizes.
std::vector<math::Color32> GlRenderBackend::ReadPixels(RenderTexture* source, PixelRect area)
{
	GLuint framebuffer = 0;
	if (source != nullptr)
	{
		GpuTexture* gpu = Upload(*source);
		framebuffer = gpu != nullptr ? gpu->framebuffer : 0;
	}
	std::vector<math::Color32> pixels(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
	glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
	glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	// Binding GL_FRAMEBUFFER sets both the read and the draw target, so drawing continues where it
	// was.
	glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer);
	return pixels;
}

void GlRenderBackend::EndFrame()
{
	if (present)
	{
		// boundFramebuffer is left unchanged here; the next BeginFrame brings it back in step.
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		present();
	}
}

void GlRenderBackend::Finish()
{
	// Blocks until the GPU has completed all commands issued so far.
	glFinish();
}

// Returns the up-to-date GPU copy, rebuilding both buffers in full when the version differs. Map
// entries do not move, so the pointer stays valid until FreeDead removes the entry.
GlRenderBackend::GpuMesh* GlRenderBackend::Upload(const Mesh& mesh)
{
	GpuMesh& gpu = meshes[mesh.Id()];
	// A fresh entry has version 0, which could equal the mesh's own, so the zero vao is what marks
	// it as never uploaded.
	if (gpu.vao != 0 && gpu.version == mesh.Version())
	{
		return &gpu;
	}
	if (gpu.vao == 0)
	{
		glGenVertexArrays(1, &gpu.vao);
		glGenBuffers(1, &gpu.vertices);
		glGenBuffers(1, &gpu.indices);
	}
	// A weak reference lets the mesh die while its copy exists. The mesh must be held by a
	// shared_ptr, or the owner counts as expired and the copy is freed at the next frame start.
	gpu.owner = mesh.weak_from_this();
	gpu.version = mesh.Version();
	const auto positions = mesh.Vertices();
	const auto normals = mesh.Normals();
	const auto uv = mesh.Uv();
	const auto colors = mesh.Colors();
	std::vector<GpuVertex> vertices(positions.size());
	for (std::size_t i = 0; i < positions.size(); ++i)
	{
		GpuVertex& vertex = vertices[i];
		// An attribute array is used only if it has one entry per vertex; otherwise all vertices
		// get the fallback.
		const math::Vector3 normal = normals.size() == positions.size() ? normals[i] : math::Vector3::Back();
		const math::Vector2 texcoord = uv.size() == positions.size() ? uv[i] : math::Vector2();
		const math::Color32 color = colors.size() == positions.size() ? colors[i] : math::Color32(255, 255, 255, 255);
		vertex = {{positions[i].x, positions[i].y, positions[i].z},
		          {normal.x, normal.y, normal.z},
		          {texcoord.x, texcoord.y},
		          {color.r, color.g, color.b, color.a}};
	}
	const bool wide = mesh.GetIndexFormat() == IndexFormat::UInt32;
	gpu.indexType = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
	const std::size_t indexSize = wide ? 4 : 2;
	std::vector<std::uint8_t> indexBytes;
	indexBytes.reserve(static_cast<std::size_t>(mesh.IndexCount()) * indexSize);
	gpu.subMeshes.clear();
	for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh)
	{
		const auto indices = mesh.GetTriangles(subMesh);
		// All submeshes share one index buffer. With 16-bit indices, a first submesh of 6 indices
		// is stored as (0, 6) and the second starts at byte 12.
		gpu.subMeshes.emplace_back(indexBytes.size(), static_cast<GLsizei>(indices.size()));
		for (const std::uint32_t index : indices)
		{
			if (wide)
			{
				const std::uint32_t value = index;
				indexBytes.insert(indexBytes.end(), reinterpret_cast<const std::uint8_t*>(&value),
				                  reinterpret_cast<const std::uint8_t*>(&value) + 4);
			}
			else
			{
				// Keeps only the low 16 bits, so meshes in this format must not index beyond
				// vertex 65535.
				const std::uint16_t value = static_cast<std::uint16_t>(index);
				indexBytes.insert(indexBytes.end(), reinterpret_cast<const std::uint8_t*>(&value),
				                  reinterpret_cast<const std::uint8_t*>(&value) + 2);
			}
		}
	}
	// Bound before the buffers because the vertex array records the index buffer binding and the
	// attribute layout, which Draw relies on.
	glBindVertexArray(gpu.vao);
	glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
	             GL_DYNAMIC_DRAW);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes.size()), indexBytes.data(),
	             GL_DYNAMIC_DRAW);
	const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
	                      reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
	glEnableVertexAttribArray(3);
	// Normalised, so a byte of 255 reaches the shader as 1.0.
	glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
	                      reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
	// Unbound so that a later index buffer binding cannot change this mesh's record.
	glBindVertexArray(0);
	return &gpu;
}

// Images get their pixels; render textures get empty storage, a framebuffer and, if asked for, a
// depth buffer. A version change on a render texture therefore discards what was drawn in it. The
// texture is left bound on the active unit.
GlRenderBackend::GpuTexture* GlRenderBackend::Upload(const Texture& texture)
{
	GpuTexture& gpu = textures[texture.Id()];
	if (gpu.texture != 0 && gpu.version == texture.Version())
	{
		return &gpu;
	}
	if (gpu.texture == 0)
	{
		glGenTextures(1, &gpu.texture);
	}
	gpu.owner = texture.weak_from_this();
	gpu.version = texture.Version();
	gpu.width = texture.Width();
	gpu.height = texture.Height();
	glBindTexture(GL_TEXTURE_2D, gpu.texture);
	SetSampling(texture.Filter());
	if (!texture.IsRenderTexture())
	{
		const auto& image = static_cast<const Texture2D&>(texture);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
		             image.Pixels().data());
		return &gpu;
	}
	const auto& target = static_cast<const RenderTexture&>(texture);
	if (target.Format() == RenderTextureFormat::RG16F)
	{
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RG16F, gpu.width, gpu.height, 0, GL_RG, GL_HALF_FLOAT, nullptr);
	}
	else
	{
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	}
	if (gpu.framebuffer == 0)
	{
		glGenFramebuffers(1, &gpu.framebuffer);
	}
	glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
	if (target.DepthBits() > 0)
	{
		if (gpu.depth == 0)
		{
			glGenRenderbuffers(1, &gpu.depth);
		}
		// Any positive depth other than 16 or 24 gets the 32-bit float format.
		const GLenum format = target.DepthBits() == 16   ? GL_DEPTH_COMPONENT16
		                      : target.DepthBits() == 24 ? GL_DEPTH_COMPONENT24
		                                                 : GL_DEPTH_COMPONENT32F;
		glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
		glRenderbufferStorage(GL_RENDERBUFFER, format, gpu.width, gpu.height);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
	}
	// Only logged: the texture is still returned, and drawing into it raises GL errors.
	if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
	{
		core::Log::Error("GL: render texture " + target.Name() + " is not a complete framebuffer");
	}
	// A new or re-made target starts cleared, as a released render texture comes back.
	glDisable(GL_SCISSOR_TEST);
	glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
	// Without this the clear would skip depth after a pass that had depth writing off.
	glDepthMask(GL_TRUE);
	glClear(GL_COLOR_BUFFER_BIT | (target.DepthBits() > 0 ? GL_DEPTH_BUFFER_BIT : 0));
	glEnable(GL_SCISSOR_TEST);
	// Puts back the caller's target, since a draw can cause this upload by sampling a render
	// texture.
	glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer);
	return &gpu;
}

GLuint GlRenderBackend::TextureName(const Texture* texture)
{
	if (texture == nullptr)
	{
		return white;
	}
	const GpuTexture* gpu = Upload(*texture);
	return gpu != nullptr ? gpu->texture : white;
}

} // namespace platform::render::internal
