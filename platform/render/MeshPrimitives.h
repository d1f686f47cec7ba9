#pragma once

#include <memory>

namespace platform::render
{

class Mesh;

/// Meshes built in code for placeholders and helpers. Every mesh is centred on the origin, wound clockwise as
/// seen from outside (our front faces), with normals and texture coordinates, one submesh, white colours.
namespace MeshPrimitives
{

/// A 1 x 1 square in the xy plane facing -z (towards a camera looking along +z); uv (0, 0) at the bottom left.
std::shared_ptr<Mesh> Quad();
/// A 1 x 1 x 1 cube; each face has its own vertices (24) so normals are flat.
std::shared_ptr<Mesh> Box();
/// A filled disc of radius in the xy plane facing -z with segments rim vertices. [Limit: segments >= 3; asserts]
std::shared_ptr<Mesh> Disc(float radius, int segments);
/// A capsule along y: total height (at least 2 * radius), hemispheres of radius, segments around. [Limit:
/// segments >= 3; asserts]
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments);

} // namespace MeshPrimitives

} // namespace platform::render
