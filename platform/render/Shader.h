#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render
{

class Texture;

/// The GPU programs our renderers implement. Every registered shader pass names one.
enum class ShaderProgram : std::uint8_t
{
	/// _Color x _MainTex x vertex colour.
	Unlit,
	/// Unlit x (ambient + main light lambert term).
	SimpleLit,
	/// _Color only (masks, outlines, silhouettes).
	SolidColor,
	/// Vector shapes on a quad: discs, rings and arcs with inner and outer colours (see Disc).
	Shape,
	/// Copies _MainTex.
	BlitCopy,
	/// _MainTex x _Color.
	BlitTint,
	/// Luminance of _MainTex, mixed with the source by _Level (0 source .. 1 grey; 1 when unset).
	BlitGrayscale,
	/// Box blur of _MainTex along one axis; the spread in texels comes from the global vector _Parameter (x).
	BlitBlurHorizontal,
	BlitBlurVertical,
	/// Box blur of _GridSize samples (odd) spaced by _Spread texels along one axis.
	BlitGridBlurHorizontal,
	BlitGridBlurVertical,
	/// _MainTex mixed towards _Color where the global _MaskTex is dark (red channel 0 = fogged).
	BlitFogComposite,
	/// Unlit for UI effects: the texture's luminance mixed in by _Grayscale (0..1) before the vertex colour tints
	/// it, and a light band across the quad at _ShineFactor (0..1) while _ShineOn is 1. Keep last: the GL program
	/// table is sized by it.
	UiEffects,
};

/// How a pass blends its output into the target.
enum class BlendMode : std::uint8_t
{
	Opaque,
	AlphaBlend,
};

/// One pass of a shader.
struct ShaderPass
{
	ShaderProgram program = ShaderProgram::Unlit;
	BlendMode blend = BlendMode::Opaque;
	bool depthWrite = true;
	bool depthTest = true;
};

/// A shader from the closed registry of our shaders. Shaders are process-wide constants: Find hands out pointers
/// that stay valid for the whole run. Main thread only.
class Shader
{
public:
	/// The registered shader named name (exact match), or nullptr with a logged error for an unknown name.
	static const Shader* Find(std::string_view name);
	/// Every registered shader in registration order.
	static std::span<const Shader* const> All();

	/// The id of a property name, stable for the run: ids are handed out from 1 in first-use order.
	static int PropertyToID(std::string_view name);
	/// The name of an id handed out by PropertyToID; "" for any other value.
	static std::string_view PropertyName(int id);

	const std::string& Name() const { return name; }
	int PassCount() const { return static_cast<int>(passes.size()); }
	/// Pass by index. [Limit: 0 <= index < PassCount(); asserts otherwise]
	const ShaderPass& Pass(int index) const;
	/// The render queue a material of this shader starts with.
	int RenderQueue() const { return renderQueue; }

	// Global shader values of the current render system (asserts when none is current). Every draw sees them;
	// a material's own value of the same property wins.

	static void SetGlobalFloat(int id, float value);
	static void SetGlobalInt(int id, int value);
	static void SetGlobalVector(int id, math::Vector4 value);
	static void SetGlobalColor(int id, math::Color value);
	static void SetGlobalTexture(int id, std::shared_ptr<const Texture> texture);
	static void EnableKeyword(std::string_view keyword);
	static void DisableKeyword(std::string_view keyword);
	static bool IsKeywordEnabled(std::string_view keyword);

	Shader(std::string shaderName, std::vector<ShaderPass> shaderPasses, int queue);

private:
	std::string name;
	std::vector<ShaderPass> passes;
	int renderQueue = 0;
};

/// Names of frequently used properties.
namespace ShaderNames
{
inline constexpr std::string_view Color = "_Color";
inline constexpr std::string_view MainTex = "_MainTex";
} // namespace ShaderNames

} // namespace platform::render
