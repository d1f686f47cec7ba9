/*
 * Builds GL programs on demand from the GLSL text held here. A program id picks a fragment body,
 * which is joined to a shared header and to the vertex shader and input block for either meshes or
 * full-screen blits. The first request compiles, links and inspects the program and caches the
 * outcome, good or bad, in a slot, so later requests only read that slot. The uniforms found are
 * listed by property id for the render backend to fill before it draws. A GL context must be
 * current for building and for destruction.
 */
#include "platform/render/internal/GlPrograms.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace platform::render::internal
{
namespace
{

// GLSL wants the version directive before anything else, so this text goes first in both stages
// and the bodies below carry no version line of their own.
constexpr const char* Header = "#version 330 core\nprecision highp float;\n";

// The attribute locations 0 to 3 must match the attribute pointers set up when the backend uploads
// a mesh.
constexpr const char* MeshVertex = R"glsl(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
void main()
{
	v_Normal = mat3(u_Model) * a_Normal;
	v_Uv = a_Uv;
	v_Color = a_Color;
	gl_Position = u_ViewProjection * (u_Model * vec4(a_Position, 1.0));
}
)glsl";

// One triangle covering the target; v_Uv runs 0..1 over it.
constexpr const char* BlitVertex = R"glsl(
out vec2 v_Uv;
void main()
{
	vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
	v_Uv = corner;
	gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

// Joined in front of the mesh fragment bodies, which therefore use _Color and _MainTex without
// declaring them.
constexpr const char* MeshInputs = R"glsl(
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
)glsl";

// Has no _Color, unlike the mesh inputs, so a blit body that needs a colour declares it itself.
constexpr const char* BlitInputs = R"glsl(
in vec2 v_Uv;
out vec4 o_Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
)glsl";

constexpr const char* UnlitFragment = R"glsl(
void main() { o_Color = _Color * texture(_MainTex, v_Uv) * v_Color; }
)glsl";

constexpr const char* UiEffectsFragment = R"glsl(
uniform float _Grayscale;
uniform float _ShineFactor;
uniform float _ShineOn;
void main()
{
	vec4 source = _Color * texture(_MainTex, v_Uv);
	float gray = dot(source.rgb, vec3(0.299, 0.587, 0.114));
	vec4 color = vec4(mix(source.rgb, vec3(gray), clamp(_Grayscale, 0.0, 1.0)), source.a) * v_Color;
	// The band runs diagonally across the quad's texture coordinates; factor 0..1 sweeps it from corner to corner.
	float along = (v_Uv.x + v_Uv.y) * 0.5;
	float band = 1.0 - smoothstep(0.0, 0.12, abs(along - (_ShineFactor * 1.2 - 0.1)));
	color.rgb += vec3(band * 0.6 * _ShineOn);
	o_Color = vec4(min(color.rgb, vec3(1.0)), color.a);
}
)glsl";

// The light direction points the way the light travels, hence the minus sign. Faces turned away
// from it clamp to 0 and keep only the ambient part.
constexpr const char* SimpleLitFragment = R"glsl(
uniform vec4 _MainLightDirection;
uniform vec4 _MainLightColor;
uniform vec4 _AmbientColor;
void main()
{
	vec4 base = _Color * texture(_MainTex, v_Uv) * v_Color;
	float lambert = max(dot(normalize(v_Normal), -normalize(_MainLightDirection.xyz)), 0.0);
	o_Color = vec4(base.rgb * (_AmbientColor.rgb + _MainLightColor.rgb * lambert), base.a);
}
)glsl";

constexpr const char* SolidColorFragment = R"glsl(
void main() { o_Color = _Color; }
)glsl";

// Below 0.5, _ShapeDisc fills the whole quad; otherwise the quad becomes a ring or arc with angles
// in radians. With radii 1 and 2, v_Uv (1, 0.5) gives p = (2, 0) and d = 2, so t = 1 and the outer
// colour. For an arc from 0 to 1.57, a fragment at -1.57 wraps to about 4.71, exceeds the span and
// is discarded.
constexpr const char* ShapeFragment = R"glsl(
uniform float _ShapeDisc;
uniform float _InnerRadius;
uniform float _OuterRadius;
uniform float _AngleStart;
uniform float _AngleEnd;
uniform vec4 _ColorInner;
uniform vec4 _ColorOuter;
const float TwoPi = 6.28318530718;
void main()
{
	if (_ShapeDisc < 0.5)
	{
		o_Color = _Color * v_Color;
		return;
	}
	vec2 p = (v_Uv * 2.0 - 1.0) * _OuterRadius;
	float d = length(p);
	if (d > _OuterRadius || d < _InnerRadius)
	{
		discard;
	}
	// An end below the start runs the arc the other way round.
	float span = abs(_AngleEnd - _AngleStart);
	if (span < TwoPi)
	{
		float a = mod(atan(p.y, p.x) - min(_AngleStart, _AngleEnd), TwoPi);
		if (a > span)
		{
			discard;
		}
	}
	float band = _OuterRadius - _InnerRadius;
	float t = band > 0.0 ? (d - _InnerRadius) / band : 0.0;
	o_Color = _Color * mix(_ColorInner, _ColorOuter, t);
}
)glsl";

constexpr const char* CopyFragment = R"glsl(
void main() { o_Color = texture(_MainTex, v_Uv); }
)glsl";

constexpr const char* TintFragment = R"glsl(
uniform vec4 _Color;
void main() { o_Color = texture(_MainTex, v_Uv) * _Color; }
)glsl";

constexpr const char* GrayscaleFragment = R"glsl(
uniform float _Level;
void main()
{
	vec4 source = texture(_MainTex, v_Uv);
	float gray = dot(source.rgb, vec3(0.299, 0.587, 0.114));
	o_Color = vec4(mix(source.rgb, vec3(gray), _Level), source.a);
}
)glsl";

// Averages five equally weighted samples along AXIS, the macro that Get defines ahead of this
// body. A _Parameter.x of 2 spaces them one texel apart.
constexpr const char* BlurFragment = R"glsl(
uniform vec4 _Parameter;
void main()
{
	vec2 stride = AXIS * _MainTex_TexelSize.xy * (_Parameter.x * 0.5);
	vec4 sum = vec4(0.0);
	for (int i = -2; i <= 2; ++i)
	{
		sum += texture(_MainTex, v_Uv + stride * float(i));
	}
	o_Color = sum / 5.0;
}
)glsl";

// The sample count is odd: size 5 gives half_ = 2 and five samples, size 4 gives the same five,
// and size 0 is clamped to 1 and takes a single one. The underscore is there because "half" is a
// reserved word in GLSL.
constexpr const char* GridBlurFragment = R"glsl(
uniform float _GridSize;
uniform float _Spread;
void main()
{
	int half_ = int(clamp(_GridSize, 1.0, 31.0)) / 2;
	vec2 stride = AXIS * _MainTex_TexelSize.xy * _Spread;
	vec4 sum = vec4(0.0);
	for (int i = -half_; i <= half_; ++i)
	{
		sum += texture(_MainTex, v_Uv + stride * float(i));
	}
	o_Color = sum / float(2 * half_ + 1);
}
)glsl";

// A mask value of 1 shows the picture and 0 shows the fog colour. An unset mask binds the
// backend's white texture, so the picture shows through completely.
constexpr const char* FogFragment = R"glsl(
uniform vec4 _Color;
uniform sampler2D _MaskTex;
void main()
{
	float seen = texture(_MaskTex, v_Uv).r;
	o_Color = mix(_Color, texture(_MainTex, v_Uv), seen);
}
)glsl";

struct Source
{
	// Chooses both the vertex shader and the fragment input block, which have to agree on the
	// varyings.
	bool blit;
	const char* fragment;
	const char* axis; // "" or a GLSL vec2 for the blur programs
};

Source SourceOf(ShaderProgram program)
{
	switch (program)
	{
		case ShaderProgram::Unlit:
			return {false, UnlitFragment, ""};
		case ShaderProgram::SimpleLit:
			return {false, SimpleLitFragment, ""};
		case ShaderProgram::SolidColor:
			return {false, SolidColorFragment, ""};
		case ShaderProgram::Shape:
			return {false, ShapeFragment, ""};
		case ShaderProgram::BlitCopy:
			return {true, CopyFragment, ""};
		case ShaderProgram::BlitTint:
			return {true, TintFragment, ""};
		case ShaderProgram::BlitGrayscale:
			return {true, GrayscaleFragment, ""};
		case ShaderProgram::BlitBlurHorizontal:
			return {true, BlurFragment, "vec2(1.0, 0.0)"};
		case ShaderProgram::BlitBlurVertical:
			return {true, BlurFragment, "vec2(0.0, 1.0)"};
		case ShaderProgram::BlitGridBlurHorizontal:
			return {true, GridBlurFragment, "vec2(1.0, 0.0)"};
		case ShaderProgram::BlitGridBlurVertical:
			return {true, GridBlurFragment, "vec2(0.0, 1.0)"};
		case ShaderProgram::BlitFogComposite:
			return {true, FogFragment, ""};
		case ShaderProgram::UiEffects:
			return {false, UiEffectsFragment, ""};
	}
	// Reached only by a value outside the cases above; leaving out a default label lets compilers
	// warn about an enumerator that has no case.
	return {false, UnlitFragment, ""};
}

// The length GL reports includes the terminating zero. At least one byte is allocated, so an empty
// log still gives a valid buffer.
std::string InfoLog(GLuint object, bool isProgram)
{
	GLint length = 0;
	isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
			  : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
	std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
	isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
			  : glGetShaderInfoLog(object, length, nullptr, log.data());
	return log;
}

// On success the caller owns the returned shader. On failure the result is 0, error holds the log
// and the shader is already deleted.
GLuint Compile(GLenum stage, const std::string& source, std::string& error)
{
	const GLuint shader = glCreateShader(stage);
	const char* text = source.c_str();
	glShaderSource(shader, 1, &text, nullptr);
	glCompileShader(shader);
	GLint ok = 0;
	glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
	if (ok == 0)
	{
		error = InfoLog(shader, false);
		glDeleteShader(shader);
		return 0;
	}
	return shader;
}

} // namespace

// Only slots marked ok own a GL program, since Get deletes the ones that fail to link.
GlPrograms::~GlPrograms()
{
	for (Slot& slot : slots)
	{
		if (slot.ok)
		{
			glDeleteProgram(slot.program.program);
		}
	}
}

bool GlPrograms::IsBlit(ShaderProgram program)
{
	return SourceOf(program).blit;
}

// The returned pointer refers to a slot in a fixed array, so it stays valid for the lifetime of
// this object.
const GlProgram* GlPrograms::Get(ShaderProgram which)
{
	// The enum value is the index, and the array is sized from UiEffects, so that enumerator must
	// keep the highest value.
	Slot& slot = slots[static_cast<std::size_t>(which)];
	if (slot.tried)
	{
		return slot.ok ? &slot.program : nullptr;
	}
	// Set before building so that a failure is remembered too; otherwise a broken program would be
	// rebuilt and logged on each draw.
	slot.tried = true;
	const Source source = SourceOf(which);
	// For the horizontal blur this becomes the line "#define AXIS vec2(1.0, 0.0)", placed between
	// the version header and the body that uses it.
	std::string axis = *source.axis != '\0' ? std::string("#define AXIS ") + source.axis + "\n" : "";
	const std::string vertexText = std::string(Header) + (source.blit ? BlitVertex : MeshVertex);
	const std::string fragmentText =
		std::string(Header) + axis + (source.blit ? BlitInputs : MeshInputs) + source.fragment;
	std::string error;
	const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText, error);
	// Skipped after a vertex failure, so error still holds the vertex log when it is reported.
	const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentText, error) : 0;
	if (vertex == 0 || fragment == 0)
	{
		core::Log::Error("GL: shader program " + std::to_string(static_cast<int>(which)) + " failed: " + error);
		if (vertex != 0)
		{
			glDeleteShader(vertex);
		}
		return nullptr;
	}
	const GLuint program = glCreateProgram();
	glAttachShader(program, vertex);
	glAttachShader(program, fragment);
	glLinkProgram(program);
	// A deleted shader that is still attached lives on until its program is deleted, so this is
	// right whether or not the link succeeded.
	glDeleteShader(vertex);
	glDeleteShader(fragment);
	GLint linked = 0;
	glGetProgramiv(program, GL_LINK_STATUS, &linked);
	if (linked == 0)
	{
		core::Log::Error("GL: shader program " + std::to_string(static_cast<int>(which)) +
		                 " failed to link: " + InfoLog(program, true));
		glDeleteProgram(program);
		return nullptr;
	}
	GlProgram& result = slot.program;
	result.program = program;
	// A uniform that is not active gets location -1, which the glUniform calls silently ignore.
	result.model = glGetUniformLocation(program, "u_Model");
	result.viewProjection = glGetUniformLocation(program, "u_ViewProjection");
	result.texelSize = glGetUniformLocation(program, "_MainTex_TexelSize");
	GLint count = 0;
	glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
	int nextUnit = 0;
	for (GLint i = 0; i < count; ++i)
	{
		char name[128] = {};
		GLint size = 0;
		GLenum type = 0;
		glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
		const std::string uniformName(name);
		// These are written directly by Draw and Blit, so they must not be looked up in property
		// sheets.
		if (uniformName.starts_with("u_") || uniformName == "_MainTex_TexelSize")
		{
			continue;
		}
		GlUniform uniform;
		uniform.name = uniformName;
		uniform.type = type;
		uniform.location = glGetUniformLocation(program, name);
		uniform.propertyId = Shader::PropertyToID(uniformName);
		// Other samplers count up from 1 in the order GL lists them: in the fog program _MainTex
		// gets unit 0 and _MaskTex unit 1. Non-samplers keep -1.
		if (type == GL_SAMPLER_2D)
		{
			// _MainTex always takes unit 0 so that blits can bind their source there.
			uniform.unit = uniformName == "_MainTex" ? 0 : ++nextUnit;
		}
		result.properties.push_back(std::move(uniform));
	}
	// Sampler units are stored in the program itself, so assigning them once is enough, but the
	// program must be in use while they are set. It stays in use afterwards.
	glUseProgram(program);
	for (const GlUniform& uniform : result.properties)
	{
		if (uniform.unit >= 0)
		{
			glUniform1i(uniform.location, uniform.unit);
		}
	}
	slot.ok = true;
	return &result;
}

} // namespace platform::render::internal
