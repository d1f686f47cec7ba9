#pragma once

namespace platform::nav
{

/// How a navigation mesh is voxelised and simplified. Lengths in metres, angles in degrees. The agent values come
/// from the map's settings record; the voxel values trade build time against accuracy.
struct NavMeshBuildSettings
{
	/// Walkable area keeps this far from walls and ledges. [Limit: >= 0]
	float agentRadius = 0.5f;
	/// Minimum free height above walkable ground. [Limit: > 0]
	float agentHeight = 2.0f;
	/// Highest step an agent walks up or down. [Limit: >= 0]
	float agentClimb = 0.4f;
	/// Steepest walkable slope. [Limit: 0..90]
	float agentSlope = 45.0f;
	/// Horizontal voxel size; about a third of the radius keeps corners accurate. [Limit: > 0]
	float cellSize = 0.2f;
	/// Vertical voxel size. [Limit: > 0]
	float cellHeight = 0.1f;
	/// Walkable islands smaller than this (square metres) are dropped. [Limit: >= 0]
	float minRegionArea = 1.0f;
	/// Longest polygon edge along a wall; 0 for no limit. [Limit: >= 0]
	float maxEdgeLength = 12.0f;
	/// How far a simplified wall outline may stray from the voxel outline, in cells. [Limit: >= 0]
	float maxSimplificationError = 1.3f;
};

} // namespace platform::nav
