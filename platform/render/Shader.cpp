/*
 * Holds the fixed table of shaders and the process-wide map between property names and ids, and
 * forwards global values and keywords to the current render system. The table is built on first
 * use and not changed afterwards, so lookups return pointers into it. Ids grow by one with each
 * new name and serve as keys for the global values. Looking up shaders and ids needs no render
 * system; the global setters and keyword calls do.
 */
#include "platform/render/Shader.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"

#include <array>
#include <map>

namespace platform::render
{
namespace
{

constexpr ShaderPass OpaquePass(ShaderProgram program)
{
	// The values after the program are blend mode, depth write and depth test; an opaque pass both
	// writes and tests depth.
	return {program, BlendMode::Opaque, true, true};
}

constexpr ShaderPass BlendedPass(ShaderProgram program)
{
	// Tests depth without writing it, so nearer opaque geometry hides the pass while blended
	// surfaces don't cut each other out.
	return {program, BlendMode::AlphaBlend, false, true};
}

constexpr ShaderPass OverlayPass(ShaderProgram program)
{
	// With the depth test off, the pass draws over geometry already in the target, however near
	// that is.
	return {program, BlendMode::AlphaBlend, false, false};
}

constexpr ShaderPass BlitPass(ShaderProgram program)
{
	return {program, BlendMode::Opaque, false, false};
}

/// The closed registry. Names are the ones materials and passes ask for; order is registration order.
const std::vector<Shader>& Registry()
{
	using P = ShaderProgram;
	// Find and All hand out addresses of these elements, so the vector must stay unchanged once
	// built.
	static const std::vector<Shader> shaders = {
		Shader("Zarnok/Unlit", {OpaquePass(P::Unlit)}, RenderQueueGeometry),
		Shader("Zarnok/SimpleLit", {OpaquePass(P::SimpleLit)}, RenderQueueGeometry),
		Shader("Zarnok/Transparent", {BlendedPass(P::Unlit)}, RenderQueueTransparent),
		Shader("Shader Graphs/CharacterShader", {OpaquePass(P::SimpleLit), OpaquePass(P::SolidColor)},
	           RenderQueueGeometry),
		Shader("Shader Graphs/CharacterShaderTransparent", {BlendedPass(P::SimpleLit)}, RenderQueueTransparent),
		Shader("Zarnok/Outline", {OpaquePass(P::SolidColor)}, RenderQueueGeometry),
		Shader("Zarnok/Silhouette", {OverlayPass(P::SolidColor)}, RenderQueueTransparent),
		Shader("Zarnok/Shapes", {BlendedPass(P::Shape)}, RenderQueueTransparent),
		Shader("Zarnok/Particles", {BlendedPass(P::Unlit)}, RenderQueueTransparent),
		Shader("Sprites/Default", {BlendedPass(P::Unlit)}, RenderQueueTransparent),
		Shader("UI/Default", {OverlayPass(P::Unlit)}, RenderQueueTransparent),
		Shader("UI/Effects", {OverlayPass(P::UiEffects)}, RenderQueueTransparent),
		Shader("Zarnok/Shine", {BlendedPass(P::Unlit)}, RenderQueueTransparent),
		Shader("Zarnok/FogMask", {BlitPass(P::SolidColor)}, RenderQueueGeometry),
		Shader("Zarnok/FogOfWar", {BlitPass(P::BlitFogComposite)}, RenderQueueGeometry),
		Shader("Hidden/BlitCopy", {BlitPass(P::BlitCopy)}, RenderQueueGeometry),
		Shader("Zarnok/BlitTint", {BlitPass(P::BlitTint)}, RenderQueueGeometry),
		Shader("Zarnok/Grayscale", {BlitPass(P::BlitGrayscale)}, RenderQueueGeometry),
		Shader("Hidden/FastBlur",
	           {BlitPass(P::BlitCopy), BlitPass(P::BlitBlurVertical), BlitPass(P::BlitBlurHorizontal),
	            BlitPass(P::BlitBlurVertical), BlitPass(P::BlitBlurHorizontal)},
	           RenderQueueGeometry),
		Shader("PostProcessing/Blur", {BlitPass(P::BlitGridBlurHorizontal), BlitPass(P::BlitGridBlurVertical)},
	           RenderQueueGeometry),
	};
	return shaders;
}

struct PropertyIds
{
	// The transparent comparator lets a string_view be looked up without building a string first.
	std::map<std::string, int, std::less<>> byName;
	std::vector<std::string> names{""}; // index 0 is no property
};

PropertyIds& Ids()
{
	static PropertyIds ids;
	return ids;
}

} // namespace

Shader::Shader(std::string shaderName, std::vector<ShaderPass> shaderPasses, int queue)
	: name(std::move(shaderName))
	, passes(std::move(shaderPasses))
	, renderQueue(queue)
{
}

const Shader* Shader::Find(std::string_view name)
{
	for (const Shader& shader : Registry())
	{
		if (shader.name == name)
		{
			return &shader;
		}
	}
	core::Log::Error("Shader::Find: unknown shader \"" + std::string(name) + "\"");
	return nullptr;
}

std::span<const Shader* const> Shader::All()
{
	static const std::vector<const Shader*> all = []
	{
		std::vector<const Shader*> list;
		// The loop variable must be a reference; a copy would leave the list pointing at a dead
		// object.
		for (const Shader& shader : Registry())
		{
			list.push_back(&shader);
		}
		return list;
	}();
	return all;
}

int Shader::PropertyToID(std::string_view name)
{
	PropertyIds& ids = Ids();
	const auto found = ids.byName.find(name);
	if (found != ids.byName.end())
	{
		return found->second;
	}
	// The new id is the index the name is about to take, so it is read before the append: with
	// only the placeholder present, the first name gets 1 and the second 2.
	const int id = static_cast<int>(ids.names.size());
	ids.names.emplace_back(name);
	ids.byName.emplace(std::string(name), id);
	return id;
}

std::string_view Shader::PropertyName(int id)
{
	const PropertyIds& ids = Ids();
	if (id <= 0 || id >= static_cast<int>(ids.names.size()))
	{
		return {};
	}
	// The view points into the stored string, so use it before a new name can make the vector grow
	// and move its strings.
	return ids.names[static_cast<std::size_t>(id)];
}

const ShaderPass& Shader::Pass(int index) const
{
	core::Assert(index >= 0 && index < PassCount(),
	             "Shader " + name + ": pass " + std::to_string(index) + " out of range");
	return passes[static_cast<std::size_t>(index)];
}

void Shader::SetGlobalFloat(int id, float value)
{
	// The system is looked up on each call, so the value goes to whichever one is current at that
	// moment.
	RenderSystem::Require().Globals().SetFloat(id, value);
}

void Shader::SetGlobalInt(int id, int value)
{
	RenderSystem::Require().Globals().SetInt(id, value);
}

void Shader::SetGlobalVector(int id, math::Vector4 value)
{
	RenderSystem::Require().Globals().SetVector(id, value);
}

void Shader::SetGlobalColor(int id, math::Color value)
{
	RenderSystem::Require().Globals().SetColor(id, value);
}

void Shader::SetGlobalTexture(int id, std::shared_ptr<const Texture> texture)
{
	RenderSystem::Require().Globals().SetTexture(id, std::move(texture));
}

void Shader::EnableKeyword(std::string_view keyword)
{
	// Keywords are kept apart from the property values and are addressed by their text, not by an
	// id.
	RenderSystem::Require().GlobalKeywords().Enable(keyword);
}

void Shader::DisableKeyword(std::string_view keyword)
{
	RenderSystem::Require().GlobalKeywords().Disable(keyword);
}

bool Shader::IsKeywordEnabled(std::string_view keyword)
{
	return RenderSystem::Require().GlobalKeywords().IsEnabled(keyword);
}

} // namespace platform::render
