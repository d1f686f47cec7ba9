#pragma once

#include "platform/render/Shader.h"

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

namespace platform::render::internal
{

/// An active uniform of a linked program, with the property id its name stands for.
struct GlUniform
{
	std::string name;
	GLenum type = 0;
	GLint location = -1;
	int propertyId = 0;
	/// Texture unit for samplers.
	int unit = -1;
};

struct GlProgram
{
	GLuint program = 0;
	GLint model = -1;          // u_Model
	GLint viewProjection = -1; // u_ViewProjection
	GLint texelSize = -1;      // _MainTex_TexelSize: (1 / width, 1 / height, width, height)
	/// Uniforms the materials and globals fill, in location order.
	std::vector<GlUniform> properties;
};

/// Compiles and links the GLSL (3.30 core; the bodies stay GLSL ES 3.00 compatible) of every program on first use,
/// within the current GL context. A program that fails to build logs its info log once and draws nothing.
class GlPrograms
{
public:
	GlPrograms() = default;
	~GlPrograms();
	GlPrograms(const GlPrograms&) = delete;
	GlPrograms& operator=(const GlPrograms&) = delete;

	/// The linked program; nullptr when it failed to build.
	const GlProgram* Get(ShaderProgram program);
	/// Programs that copy a texture over the whole target use the full-screen triangle.
	static bool IsBlit(ShaderProgram program);

private:
	struct Slot
	{
		GlProgram program;
		bool tried = false;
		bool ok = false;
	};
	std::array<Slot, static_cast<std::size_t>(ShaderProgram::UiEffects) + 1> slots{};
};

} // namespace platform::render::internal
