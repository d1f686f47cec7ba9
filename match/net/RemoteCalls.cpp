/*
 * Turns an arrived name into one of the fixed methods, then searches the bindings for that
 * method's handler.
 */
#include "match/net/RemoteCalls.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <string>

namespace Zarnok::Networking
{

const RpcMethod* RpcMethods::Find(std::string_view name)
{
	const auto found = std::ranges::find(All, name, &RpcMethod::Name);
	return found != All.end() ? &*found : nullptr;
}

void RpcRegistry::Register(RpcMethod method, Handler handler)
{
	const auto found = std::ranges::find(bindings, method, &Binding::Method);
	if (found != bindings.end())
	{
		// Overwriting in place keeps one binding per method, so the first match in Dispatch is the
		// only one.
		found->Call = std::move(handler);
		return;
	}
	bindings.push_back({method, std::move(handler)});
}

bool RpcRegistry::Dispatch(std::string_view name, std::span<const RpcParameter> parameters) const
{
	const RpcMethod* method = RpcMethods::Find(name);
	const auto found = method != nullptr ? std::ranges::find(bindings, *method, &Binding::Method) : bindings.end();
	// Unknown names and unbound methods both end up as end(); the second test catches a binding
	// whose delegate is empty.
	if (found == bindings.end() || !found->Call)
	{
		platform::core::Log::Warning("RpcRegistry: dropped remote call '" + std::string(name) + "': no such handler");
		return false;
	}
	found->Call(parameters);
	return true;
}

} // namespace Zarnok::Networking
