#pragma once

namespace hunt {

class AssetRegistry;

// The "Model" loader (models/<name>.glb in the data folder), and what a model lends to the other
// kinds when no file of their own has the name: Mesh "<model>" (its first mesh), Material
// "<model>" (its first material), Texture "<model>" (its first base-colour texture) and
// AnimationClip "<model>.<clip>". Install after the render and
// animation loaders, which it falls back from.
void installModelAssetLoaders(AssetRegistry& assets);

}  // namespace hunt
