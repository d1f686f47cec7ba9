#pragma once

namespace platform::core
{

/// How the device can reach the internet, as far as the device knows (no packet is sent to find out).
enum class NetworkReachability
{
	NotReachable,
	ReachableViaCarrierDataNetwork,
	ReachableViaLocalAreaNetwork,
};

/// Desktop probe: ReachableViaLocalAreaNetwork when some non-loopback interface is up and running with an IPv4 or
/// IPv6 address (getifaddrs), else NotReachable (also when the interface list cannot be read).
NetworkReachability DetectNetworkReachability();

} // namespace platform::core
