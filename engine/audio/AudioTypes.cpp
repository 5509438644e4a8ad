/*
 * Enters the two sound components into the process-wide type registry, the source first and the
 * listener second.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace hunt {

void registerAudioTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<AudioSource>();
    r.add<AudioListener>();
}

}  // namespace hunt
