/*
 * Shows models one at a time and writes what the main camera sees of each to a PNG file. On start,
 * a routine switches the models off, switches one on, waits a frame and passes its name to the
 * static capture function, which checks build, name, size and camera before rendering. Both
 * entries test for a development build, so a direct call to the capture function is refused
 * elsewhere too. The routine ignores the capture's result, so one failed icon does not stop the
 * rest.
 */
#include "libs/utils/scene/SaveItemIconToPNG.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Files.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace TavrikLib::Utils
{

namespace
{

bool IsDevelopmentBuild()
{
	return platform::core::Application::Current().IsDevelopmentBuild();
}

void LogRefusal(std::string_view modelName, std::string_view reason)
{
	// The name comes from scene data: control characters would break the log line.
	std::string shown(modelName);
	// The cast matters where char is signed: bytes of a non-ASCII UTF-8 letter would be negative
	// there, pass as below 0x20 and turn into '?'.
	std::replace_if(
		shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
	platform::core::Log::Error("SaveItemIconToPNG: icon \"" + shown + "\" not saved: " + std::string(reason));
}

std::shared_ptr<platform::render::Texture2D> RenderOnce(platform::render::Camera& camera, int w, int h)
{
	auto target =
		std::make_shared<platform::render::RenderTexture>(w, h, 24, platform::render::RenderTextureFormat::ARGB32);
	camera.SetTargetTexture(target);
	camera.Render();
	// ReadPixels takes its data from the active render texture, so the target must be rendered and
	// made active before the read.
	platform::render::RenderTexture::SetActive(target);
	auto image = std::make_shared<platform::render::Texture2D>(w, h);
	image->ReadPixels({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
	platform::render::RenderTexture::SetActive(nullptr);
	camera.SetTargetTexture(nullptr);
	return image;
}

} // namespace

void SaveItemIconToPNG::SetModels(std::vector<platform::core::SceneObject*> value)
{
	// Stores handles instead of the raw pointers, so CaptureModels can tell later whether a model
	// still exists.
	models.assign(value.begin(), value.end());
}

bool SaveItemIconToPNG::MakeSquarePngFromOurVirtualThingy(int w, int h, std::string_view modelName)
{
	if (!IsDevelopmentBuild())
	{
		return false;
	}
	// The name comes from scene data: only a bare file name may reach the path, never a way out of the folder.
	const std::string fileName = platform::runtime::SafeFileName(modelName);
	// A name that SafeFileName would change is refused, not saved under the altered name.
	if (fileName.empty() || fileName != modelName)
	{
		LogRefusal(modelName, "the model name is not a plain file name");
		return false;
	}
	// Tested before anything is allocated: at the limit, 8192 x 8192 pixels of 4 bytes already
	// take 256 MiB.
	if (w < 1 || h < 1 || w > MaxSide || h > MaxSide)
	{
		LogRefusal(modelName, "size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1.." +
		                          std::to_string(MaxSide));
		return false;
	}
	platform::render::Camera* camera = platform::render::Camera::Main();
	if (camera == nullptr)
	{
		LogRefusal(modelName, "there is no main camera");
		return false;
	}
	const std::vector<std::uint8_t> png = RenderOnce(*camera, w, h)->EncodeToPNG();
	platform::core::Application& application = platform::core::Application::Current();
	if (png.empty() || !platform::runtime::WriteAllBytes(application.PersistentDataPath() / (fileName + ".png"), png))
	{
		LogRefusal(modelName, "encoding or writing the file failed");
		return false;
	}
	return true;
}

void SaveItemIconToPNG::Start()
{
	if (IsDevelopmentBuild())
	{
		StartRoutine(CaptureModels());
	}
}

platform::core::Routine SaveItemIconToPNG::CaptureModels()
{
	for (std::size_t index = 0; index < models.size(); ++index)
	{
		// Covers the whole list each round, so the model shown in the previous round is switched
		// off as well.
		for (const platform::core::Handle<platform::core::SceneObject>& other : models)
		{
			if (platform::core::SceneObject* object = other.Get())
			{
				object->SetActive(false);
			}
		}
		platform::core::SceneObject* model = models[index].Get();
		if (model == nullptr)
		{
			continue;
		}
		model->SetActive(true);
		co_await platform::core::WaitFrame{};
		// The model may have been destroyed while waiting.
		if (const platform::core::SceneObject* shown = models[index].Get())
		{
			MakeSquarePngFromOurVirtualThingy(width, height, shown->Name());
		}
	}
}

} // namespace TavrikLib::Utils
