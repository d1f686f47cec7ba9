#include "platform/ui/UiRenderer.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/math/Color32.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/ui/UiDrawList.h"

#include <vector>

namespace platform::ui
{

UiRenderer::UiRenderer() : system(render::RenderSystem::Current())
{
	core::Assert(system != nullptr, "UiRenderer: no render system is current");
	overlay = system->AddOverlayRenderer([this](render::ScriptableRenderContext& context) { Render(context); });
}

UiRenderer::~UiRenderer()
{
	if (render::RenderSystem::Current() == system)
	{
		system->RemoveOverlayRenderer(overlay);
	}
}

std::shared_ptr<const render::Material> UiRenderer::MaterialFor(const std::string& texture)
{
	if (const auto found = materials.find(texture); found != materials.end())
	{
		return found->second;
	}
	const render::Shader* shader = render::Shader::Find("UI/Default");
	core::Assert(shader != nullptr, "UiRenderer: the UI/Default shader is missing");
	auto material = std::make_shared<render::Material>(*shader);
	material->SetName(texture.empty() ? "UI" : "UI " + texture);
	return materials.emplace(texture, std::move(material)).first->second;
}

void UiRenderer::Render(render::ScriptableRenderContext& context)
{
	const std::vector<UiQuad> quads = BuildUiDrawList();
	lastQuadCount = static_cast<int>(quads.size());
	if (quads.empty())
	{
		return;
	}
	std::vector<math::Vector3> vertices;
	std::vector<math::Vector2> uvs;
	std::vector<math::Color32> colors;
	vertices.reserve(quads.size() * 4);
	uvs.reserve(quads.size() * 4);
	colors.reserve(quads.size() * 4);
	std::vector<std::vector<std::uint32_t>> batches;
	std::vector<std::string> batchTextures;
	for (const UiQuad& quad : quads)
	{
		if (batchTextures.empty() || batchTextures.back() != quad.Texture)
		{
			batches.emplace_back();
			batchTextures.push_back(quad.Texture);
		}
		const auto base = static_cast<std::uint32_t>(vertices.size());
		const math::Rect& r = quad.Screen;
		const math::Rect& uv = quad.Uv;
		vertices.insert(vertices.end(), {{r.XMin(), r.YMin(), 0.0f},
		                                 {r.XMin(), r.YMax(), 0.0f},
		                                 {r.XMax(), r.YMax(), 0.0f},
		                                 {r.XMax(), r.YMin(), 0.0f}});
		uvs.insert(uvs.end(),
		           {{uv.XMin(), uv.YMin()}, {uv.XMin(), uv.YMax()}, {uv.XMax(), uv.YMax()}, {uv.XMax(), uv.YMin()}});
		const auto color = static_cast<math::Color32>(quad.Color);
		colors.insert(colors.end(), {color, color, color, color});
		batches.back().insert(batches.back().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
	}
	auto mesh = std::make_shared<render::Mesh>();
	mesh->SetName("UI");
	mesh->SetVertices(vertices);
	mesh->SetUv(uvs);
	mesh->SetColors(colors);
	mesh->SetSubMeshCount(static_cast<int>(batches.size()));
	for (std::size_t i = 0; i < batches.size(); ++i)
	{
		mesh->SetTriangles(batches[i], static_cast<int>(i));
	}
	const core::Application& application = core::Application::Current();
	render::CommandBuffer buffer;
	buffer.SetName("UI");
	buffer.SetViewProjectionMatrices(math::Matrix4x4::Identity(),
	                                 math::Matrix4x4::Ortho(0.0f, static_cast<float>(application.ScreenWidth()), 0.0f,
	                                                        static_cast<float>(application.ScreenHeight()), -1.0f,
	                                                        1.0f));
	for (std::size_t i = 0; i < batches.size(); ++i)
	{
		buffer.DrawMesh(mesh, math::Matrix4x4::Identity(), MaterialFor(batchTextures[i]), static_cast<int>(i), 0);
	}
	context.ExecuteCommandBuffer(buffer);
}

} // namespace platform::ui
