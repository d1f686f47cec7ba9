#pragma once

#include "platform/runtime/Delegate.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace Zarnok::Networking
{

/// Who receives a remote call on a networked view.
enum class RpcTarget
{
	/// Every player, the sender included.
	All,
	/// Every player but the sender.
	Others,
};

/// One argument of a remote call (the calls in use take none, a bool or an attention-mode byte).
using RpcParameter = std::variant<bool, uint8_t, int32_t, float>;

/// A remote-call handler name. Only the names of RpcMethods exist: a receiver never looks up arbitrary text.
struct RpcMethod
{
	std::string_view Name;

	friend bool operator==(const RpcMethod&, const RpcMethod&) = default;
};

/// The fixed set of remote calls of a raid.
struct RpcMethods
{
	static constexpr RpcMethod SingleShotRPC{"SingleShotRPC"};
	static constexpr RpcMethod ReloadRPC{"ReloadRPC"};
	static constexpr RpcMethod SetFireIsOn{"SetFireIsOn"};
	static constexpr RpcMethod AttackRPC{"AttackRPC"};
	static constexpr RpcMethod SetAttentionModeRPC{"SetAttentionModeRPC"};

	static constexpr std::array<RpcMethod, 5> All = {SingleShotRPC, ReloadRPC, SetFireIsOn, AttackRPC,
	                                                 SetAttentionModeRPC};

	/// The method of that name, or nullptr for a name outside the set.
	static const RpcMethod* Find(std::string_view name);
};

/// The remote-call part of a networked view (the room service's view of one unit).
class INetworkView
{
public:
	virtual ~INetworkView() = default;

	/// Sends the call to a target group.
	virtual void RPC(RpcMethod method, RpcTarget target, std::span<const RpcParameter> parameters) = 0;
	/// Sends the call to one player.
	virtual void RPC(RpcMethod method, int32_t targetActor, std::span<const RpcParameter> parameters) = 0;
};

/// The receiving side of one view's remote calls: handlers by method, dispatched by the name that arrived. An
/// unknown name, or a known one without a handler, is dropped with a warning. Main thread only.
class RpcRegistry
{
public:
	using Handler = platform::runtime::Delegate<void(std::span<const RpcParameter>)>;

	/// Binds the handler of method, replacing an earlier one.
	void Register(RpcMethod method, Handler handler);

	/// Runs the handler of the name that arrived; false (with a warning) when the name is not a registered
	/// method. A handler's exception propagates.
	bool Dispatch(std::string_view name, std::span<const RpcParameter> parameters) const;

private:
	struct Binding
	{
		RpcMethod Method;
		Handler Call;
	};

	std::vector<Binding> bindings;
};

} // namespace Zarnok::Networking
