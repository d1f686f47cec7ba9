/*
 * Resolves layer names to indices for the inline mask test and guards remote calls against a null
 * view, so callers need no check of their own before sending.
 */
#include "match/net/Extensions.h"

#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"

#include <string>

namespace Zarnok::Tools
{
namespace
{
// Shared by both RPC overloads, so the error reads the same for a group and for a single player.
void LogMissingView(Networking::RpcMethod method)
{
	platform::core::Log::Error("Cant send RPC <b>" + std::string(method.Name) + "</b>: the networked view is missing");
}
} // namespace

bool Extensions::Contains(uint32_t mask, std::string_view layerName)
{
	return Contains(mask, platform::core::LayerMask::NameToLayer(layerName));
}

void Extensions::RPC(Networking::INetworkView* view, Networking::RpcMethod method, Networking::RpcTarget target,
                     std::span<const Networking::RpcParameter> parameters)
{
	if (view == nullptr)
	{
		LogMissingView(method);
		return;
	}
	view->RPC(method, target, parameters);
}

void Extensions::RPC(Networking::INetworkView* view, Networking::RpcMethod method, int32_t targetActor,
                     std::span<const Networking::RpcParameter> parameters)
{
	if (view == nullptr)
	{
		LogMissingView(method);
		return;
	}
	// The int32_t target selects the view's single-actor overload, where an RpcTarget selects the
	// group one.
	view->RPC(method, targetActor, parameters);
}

} // namespace Zarnok::Tools
