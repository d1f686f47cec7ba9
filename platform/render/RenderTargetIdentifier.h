#pragma once

#include <memory>

namespace platform::render
{

class RenderTexture;

/// Names a render target in a command buffer: the current camera's colour target, a render texture, or a
/// temporary texture requested by id (GetTemporaryRT). Outside a camera the camera target is the screen.
struct RenderTargetIdentifier
{
	enum class Kind : std::uint8_t
	{
		CameraTarget,
		Texture,
		Temporary,
	};

	Kind kind = Kind::CameraTarget;
	std::shared_ptr<RenderTexture> texture;
	/// The temporary texture's id (a property id or a raw number).
	int temporaryId = 0;

	/// The camera's colour target.
	static RenderTargetIdentifier CameraTarget() { return {}; }
	/// A render texture. [Limit: not null]
	static RenderTargetIdentifier FromTexture(std::shared_ptr<RenderTexture> target)
	{
		return {Kind::Texture, std::move(target), 0};
	}
	/// A temporary texture by id.
	static RenderTargetIdentifier FromTemporary(int id) { return {Kind::Temporary, nullptr, id}; }

	friend bool operator==(const RenderTargetIdentifier& a, const RenderTargetIdentifier& b)
	{
		return a.kind == b.kind && a.texture == b.texture && a.temporaryId == b.temporaryId;
	}
};

} // namespace platform::render
