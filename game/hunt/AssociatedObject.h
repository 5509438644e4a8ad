#pragma once
#include "engine/core/GameObject.h"

// An object an objective brings into play: a copy of Prefab at AObject's place, or AObject itself.
struct AssociatedObject {
    HUNT_RECORD(AssociatedObject)
    bool DisableOnNext = false;  // removed when the objective is left
    hunt::Ref<hunt::GameObject> Prefab;
    hunt::Ref<hunt::GameObject> AObject;
    hunt::Ref<hunt::GameObject> Instanced;  // the copy made from Prefab

    static void describe(hunt::TypeBuilder<AssociatedObject>& t) {
        t.field("DisableOnNext", &AssociatedObject::DisableOnNext)
            .field("Prefab", &AssociatedObject::Prefab)
            .field("AObject", &AssociatedObject::AObject)
            .field("Instanced", &AssociatedObject::Instanced);
    }
};
