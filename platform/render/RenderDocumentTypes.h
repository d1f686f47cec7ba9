#pragma once

namespace platform::render
{

/// Makes the render component types usable in scene and template documents under their class names (full names
/// "Platform.Render.<name>"), with these fields:
/// - Renderer (base of every renderer): "materials" (list of materials: shader name, {"shader", "color",
///   "renderQueue"} or {"asset": "Materials/X"}), "shadowCastingMode", "receiveShadows", "sortingOrder";
/// - Camera: "fieldOfView", "nearClipPlane", "farClipPlane", "orthographic", "orthographicSize", "depth",
///   "cullingMask", "clearFlags", "backgroundColor"; Light: "lightType", "color", "intensity";
/// - MeshFilter: "mesh" ("Cube", "Quad", "Capsule", "Disc" or {"asset": "Meshes/X"}); MeshRenderer and
///   ParticleSystemRenderer: the renderer's fields; SkinnedMeshRenderer: "sharedMesh", "bones" (transform
///   references), "updateWhenOffscreen", "quality";
/// - LineRenderer: "positions", "useWorldSpace", "loop", "startWidth", "endWidth", "widthMultiplier",
///   "colorGradient".
/// Enumerations are written as numbers. Also registers the configuration assets MaterialAsset and MeshAsset.
/// Once per process: later calls do nothing. Main thread, at start-up.
void RegisterRenderComponentTypes();

} // namespace platform::render
