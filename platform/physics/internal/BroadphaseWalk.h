#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <LinearMath/btAabbUtil2.h>

#include <vector>

namespace platform::physics::internal
{

/// Node stack of the calling thread, so that walks from several threads never share one.
std::vector<const btDbvtNode*>& WalkStack();

inline const btCollisionObject* ObjectOf(const btDbvtNode& leaf)
{
	return static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf.data)->m_clientObject);
}

/// Calls visit for every object whose broad-phase box, grown by [aabbMin, aabbMax], the ray from origin along the
/// unit direction meets within length. Read-only; safe from several threads while the tree does not change.
template <typename Visit>
void WalkRay(const btDbvtBroadphase& broadphase, const btVector3& origin, const btVector3& direction, btScalar length,
             const btVector3& aabbMin, const btVector3& aabbMax, Visit&& visit)
{
	btVector3 inverse;
	unsigned int signs[3];
	for (int axis = 0; axis < 3; ++axis)
	{
		inverse[axis] = direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
		signs[axis] = inverse[axis] < btScalar(0) ? 1u : 0u;
	}
	std::vector<const btDbvtNode*>& stack = WalkStack();
	for (const btDbvt& tree : broadphase.m_sets)
	{
		if (tree.m_root == nullptr)
		{
			continue;
		}
		stack.clear();
		stack.push_back(tree.m_root);
		while (!stack.empty())
		{
			const btDbvtNode* node = stack.back();
			stack.pop_back();
			const btVector3 bounds[2] = {node->volume.Mins() - aabbMax, node->volume.Maxs() - aabbMin};
			btScalar enter = 0;
			if (!btRayAabb2(origin, inverse, signs, bounds, enter, btScalar(0), length))
			{
				continue;
			}
			if (node->isinternal())
			{
				stack.push_back(node->childs[0]);
				stack.push_back(node->childs[1]);
			}
			else
			{
				visit(*ObjectOf(*node));
			}
		}
	}
}

/// Calls visit for every object whose broad-phase box overlaps [aabbMin, aabbMax].
template <typename Visit>
void WalkBox(const btDbvtBroadphase& broadphase, const btVector3& aabbMin, const btVector3& aabbMax, Visit&& visit)
{
	const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
	std::vector<const btDbvtNode*>& stack = WalkStack();
	for (const btDbvt& tree : broadphase.m_sets)
	{
		if (tree.m_root == nullptr)
		{
			continue;
		}
		stack.clear();
		stack.push_back(tree.m_root);
		while (!stack.empty())
		{
			const btDbvtNode* node = stack.back();
			stack.pop_back();
			if (!Intersect(node->volume, volume))
			{
				continue;
			}
			if (node->isinternal())
			{
				stack.push_back(node->childs[0]);
				stack.push_back(node->childs[1]);
			}
			else
			{
				visit(*ObjectOf(*node));
			}
		}
	}
}

} // namespace platform::physics::internal
