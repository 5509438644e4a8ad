#pragma once
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

// The sound of a strike: plays one of its clips once, its pitch following the time scale (never
// below half), so a strike in slow motion sounds slow.
class BQ_SoundOnHit : public hunt::Component {
    HUNT_COMPONENT(BQ_SoundOnHit)
public:
    hunt::Ref<hunt::AudioSource> audiosource;
    std::vector<hunt::Ref<hunt::AudioClipAsset>> Sounds;

    void start() override;
    void update() override;
    static void describe(hunt::TypeBuilder<BQ_SoundOnHit>& t);
};
