#pragma once
#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace hunt {

// The hunting rifles, modelled from turned and cut shapes: one look per shop index 0..5, each
// as separate parts so the bolt and the magazine can move on their own. Rifle space: the bore
// runs along +Z through the origin, the scope's axis is kRifleScopeHeight above it.
//   "Rifle<i>.<Part>", Part one of Barrel, Receiver, Stock, Scope, Rings, Lens, Bolt, Magazine,
//                      Trigger (Lens: the glass at both ends of the scope)
//   "RifleCasing"      a spent brass casing
//   "RifleScopeGlass"  the eyepiece's glass as the eye sees it through the scope: a shallow
//                      dome of radius 1 about the Z axis, its crown towards -Z (the eye)
namespace RifleMeshes {
constexpr int kRifleCount = 6;
constexpr float kRifleScopeHeight = 0.05f;
// Null for names that are not rifle parts.
std::shared_ptr<const Mesh> named(std::string_view name);
}  // namespace RifleMeshes

}  // namespace hunt
