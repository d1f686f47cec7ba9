/*
 * Sets up a headless world for render tests and turns recorded draw commands into text that can be
 * compared. The fixture resets the current application, sets the screen size and hands a null
 * backend to a render system. Tests place cameras and boxes through the static helpers and step
 * the app, then read the frame back as strings with LastFrame and narrow them with Filter. The
 * render system goes first at teardown, before the application is cleared again.
 */
#pragma once

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderCommand.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render::testing
{

/// A headless engine with a null render system on a 320 x 240 screen at quality level 2.
class RenderFixture : public ::testing::Test
{
protected:
	RenderFixture()
	{
		// Clears whatever current application an earlier test set before the screen size is
		// written, so the size lands on the one this test goes on to use.
		core::Application::SetCurrent(nullptr);
		core::Application::Current().SetScreenSize(ScreenWidth, ScreenHeight);
		auto nullBackend = std::make_unique<NullRenderBackend>();
		// The raw pointer is taken before ownership moves into the render system; afterwards
		// nullBackend is empty. It does not own the backend, so it is valid only while system
		// holds it.
		backend = nullBackend.get();
		system = std::make_unique<RenderSystem>(std::move(nullBackend));
	}
	~RenderFixture() override
	{
		// Destroyed by hand because members are otherwise destroyed after this body, when the
		// current application has already been cleared.
		system.reset();
		core::Application::SetCurrent(nullptr);
	}

	static constexpr int ScreenWidth = 320;
	static constexpr int ScreenHeight = 240;

	/// A camera at position looking along +z (rotated by euler degrees).
	static Camera& MakeCamera(std::string_view name, math::Vector3 position, math::Vector3 euler = {})
	{
		core::SceneObject& object = core::SceneObject::Create(name);
		object.GetTransform().SetPosition(position);
		object.GetTransform().SetEulerAngles(euler);
		return object.AddComponent<Camera>();
	}

	static std::shared_ptr<Material> MakeMaterial(std::string_view shader, std::string_view name)
	{
		const Shader* found = Shader::Find(shader);
		EXPECT_NE(found, nullptr) << shader;
		auto material = std::make_shared<Material>(*found);
		material->SetName(name);
		return material;
	}

	/// A unit box renderer named name at position with material.
	static MeshRenderer& MakeBox(std::string_view name, math::Vector3 position, std::shared_ptr<Material> material)
	{
		core::SceneObject& object = core::SceneObject::Create(name);
		object.GetTransform().SetPosition(position);
		auto mesh = MeshPrimitives::Box();
		// The draw description shows the mesh name, so naming the mesh after the object lets a
		// test find this box as "DrawMesh Floor ...".
		mesh->SetName(name);
		object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
		MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
		renderer.SetSharedMaterial(std::move(material));
		return renderer;
	}

	/// The descriptions of the commands of the last frame.
	std::vector<std::string> LastFrame() const { return Describe(system->LastFrameCommands()); }

	static std::vector<std::string> Describe(const std::vector<RenderCommand>& commands)
	{
		std::vector<std::string> lines;
		for (const RenderCommand& command : commands)
		{
			lines.push_back(DescribeCommand(command));
		}
		return lines;
	}

	/// Only the lines that start with prefix, in order.
	static std::vector<std::string> Filter(const std::vector<std::string>& lines, std::string_view prefix)
	{
		std::vector<std::string> kept;
		for (const std::string& line : lines)
		{
			if (line.starts_with(prefix))
			{
				kept.push_back(line);
			}
		}
		return kept;
	}

	core::HeadlessApp app;
	NullRenderBackend* backend = nullptr;
	std::unique_ptr<RenderSystem> system;
};

} // namespace platform::render::testing
