#pragma once
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

// Float health for both sides of a fight: on the player (tag "Player") the animals' attacks drain
// it and its death fails the level once; on an attacking animal (tag "Enemy") the bullet's
// "ApplyDamage" drains it and its death reports a kill to the objective tracker. A filled bar
// shows what is left; its parent is the bar's frame.
class DamageCharacter : public hunt::Component {
    HUNT_COMPONENT(DamageCharacter)
public:
    float TotalHealth = 100;
    float currentHealth = 0;  // may go below 0
    hunt::Ref<hunt::GameObject> DeathObject;
    hunt::Ref<hunt::Image> HealthBar;
    hunt::Ref<hunt::AudioClipAsset> hitsound;
    hunt::Ref<hunt::AudioClipAsset> deadSound;
    hunt::Ref<hunt::AudioSource> audioSource;
    bool PlayerDied = false;

    void awake() override;
    void ApplyDamage(float damage);
    void Damage(float damage);
    void Death();

    static void describe(hunt::TypeBuilder<DamageCharacter>& t);

private:
    void showFrame(bool shown);
    void refreshBar();
    void play(const hunt::Ref<hunt::AudioClipAsset>& clip);
};
