#include "platform/ui/UiRenderer.h"

#include "UiTestSupport.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <variant>

namespace platform::ui
{
namespace
{

using testing::UiFixture;

class UiRendererFixture : public UiFixture
{
protected:
	render::RenderSystem renderSystem{std::make_unique<render::NullRenderBackend>()};
	UiRenderer uiRenderer;
};

TEST_F(UiRendererFixture, DrawsOneMeshWithADrawPerTextureRun)
{
	auto icons = std::make_shared<Sprite>();
	icons->TextureName = "Sprites/Icons";
	for (const char* name : {"Plain", "IconA", "IconB", "Tail"})
	{
		RectTransform& rect = Child(root, name, {100, 100});
		Image& image = rect.Object().AddComponent<Image>();
		if (std::string(name).starts_with("Icon"))
		{
			image.SetSprite(icons);
		}
	}
	app.Step();
	EXPECT_EQ(uiRenderer.LastQuadCount(), 4);
	std::vector<const render::DrawMeshCommand*> draws;
	for (const render::RenderCommand& command : renderSystem.LastFrameCommands())
	{
		if (const auto* draw = std::get_if<render::DrawMeshCommand>(&command))
		{
			draws.push_back(draw);
		}
	}
	ASSERT_EQ(draws.size(), 3u); // plain, the two icons together, plain again
	EXPECT_EQ(draws[0]->mesh->VertexCount(), 16);
	EXPECT_EQ(draws[1]->subMesh, 1);
	EXPECT_EQ(draws[1]->material->Name(), "UI Sprites/Icons");
	EXPECT_EQ(draws[0]->material, draws[2]->material);
	EXPECT_EQ(&draws[0]->material->GetShader(), render::Shader::Find("UI/Default"));
}

} // namespace
} // namespace platform::ui
