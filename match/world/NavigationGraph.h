#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{

/// A hand-placed graph of the places of a map worth visiting: nodes are areas around points, connections join
/// pairs of node points (undirected). It only chooses destinations; walking between them uses the navigation
/// mesh. Queries are linear scans. Main thread only.
class NavigationGraph final : public platform::core::Component
{
public:
	enum class NodeShape : uint8_t
	{
		Sphere = 0,
		Box = 1,
	};

	struct Node
	{
		/// Where the node is (the object's position); its identity links the node to connections.
		platform::core::Handle<platform::core::SceneObject> point;
		NodeShape shape = NodeShape::Sphere;
		/// Metres.
		float sphereRadius = 5.0f;
		/// Metres.
		platform::math::Vector3 boxSize{5.0f, 5.0f, 5.0f};
		/// Weight in weighted picks.
		float weight = 1.0f;
		/// Seconds a bot lingers: minimum and maximum.
		platform::math::Vector2 exploringTimeSpan{1.0f, 5.0f};

		/// The arrival radius: the box's x size or the sphere's radius.
		float GetSize() const { return shape == NodeShape::Box ? boxSize.x : sphereRadius; }
	};

	struct Connection
	{
		platform::core::Handle<platform::core::SceneObject> pointA;
		platform::core::Handle<platform::core::SceneObject> pointB;
		/// Not read.
		float distance = -1.0f;

		/// The other end when point is one of the two (compared by identity); nullptr otherwise.
		const platform::core::SceneObject* TryGetOther(const platform::core::SceneObject* point) const;
	};

	std::vector<Node> nodes;
	std::vector<Connection> connections;

	/// The node whose point is nearest (3D) to worldPosition, the first among equals; nullptr without nodes or
	/// with only nodes whose point is gone.
	const Node* GetNearestNode(platform::math::Vector3 worldPosition) const;
	/// The neighbours of origin: per connection in order, every other node at the connection's other end, in node
	/// order. A neighbour joined twice is listed twice.
	std::vector<const Node*> GetConnectedNodes(const Node& origin) const;
	/// The same neighbours written into results from index 0, stopping when it is full; how many were written.
	std::size_t GetConnectedNodesNonAlloc(const Node& origin, std::span<const Node*> results) const;
	/// The first node, in order, whose point lies strictly farther than distance from position; nullptr when none.
	const Node* FirstNodeFartherThan(platform::math::Vector3 position, float distance) const;
};

} // namespace Zarnok
