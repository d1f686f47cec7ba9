/*
 * Walks the system's interface list until one entry qualifies, then frees the list and maps the
 * outcome to an enum value.
 */
#include "platform/core/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform::core
{

NetworkReachability DetectNetworkReachability()
{
	ifaddrs* interfaces = nullptr;
	if (getifaddrs(&interfaces) != 0)
	{
		return NetworkReachability::NotReachable;
	}
	bool found = false;
	for (const ifaddrs* entry = interfaces; entry != nullptr && !found; entry = entry->ifa_next)
	{
		const unsigned flags = entry->ifa_flags;
		const bool usable = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
		// An entry may carry no address at all, so the pointer is tested before its family is
		// read.
		const bool hasAddress = entry->ifa_addr != nullptr &&
		                        (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
		found = usable && hasAddress;
	}
	freeifaddrs(interfaces);
	return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace platform::core
