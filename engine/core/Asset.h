#pragma once
#include "engine/core/Object.h"

namespace hunt {

// Something a scene refers to by name: a template, a material, a mesh, a sound clip.
class Asset : public Object {
public:
    virtual const char* assetKind() const = 0;
};

#define HUNT_ASSET(KIND)                                                 \
public:                                                                  \
    static const char* assetKindName() { return KIND; }                  \
    const char* assetKind() const override { return KIND; }              \
                                                                         \
private:

}  // namespace hunt
