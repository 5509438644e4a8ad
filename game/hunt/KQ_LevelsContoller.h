#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// Prepares the level of CurrLevelIndex: its clock, one animal copy per target on random free
// spots, the player spots, and the 15-second infrared view.
class KQ_LevelsContoller : public hunt::Component {
    HUNT_COMPONENT(KQ_LevelsContoller)
public:
    static hunt::Ref<KQ_LevelsContoller> instance;

    std::vector<int> isallocated;
    hunt::Ref<hunt::GameObject> Targets_Root;
    hunt::Ref<hunt::GameObject> Player_Root;
    int Total_TargetCount = 0;
    hunt::Ref<hunt::GameObject> MainPlayer;
    std::vector<float> TimeCount;
    std::vector<int> TargetCount;
    std::vector<hunt::Ref<hunt::Material>> DummyMaterials;
    std::vector<hunt::Ref<hunt::Material>> StandredMaterial;
    std::vector<hunt::Ref<hunt::GameObject>> Animals;
    std::vector<hunt::Ref<hunt::GameObject>> AnimalLungs;
    std::vector<hunt::Ref<hunt::GameObject>> AnimalBrain;
    std::vector<hunt::Ref<hunt::GameObject>> AnimalHeart;
    hunt::Ref<hunt::GameObject> TargetsObject;
    std::vector<hunt::Ref<hunt::GameObject>> RandomPostions;
    std::vector<hunt::Ref<hunt::GameObject>> PlayerPostions;
    int PlayerPosNo = 0;
    hunt::Ref<hunt::Image> infraimg;
    bool isInfrared = false;
    float infraTime = 15;
    hunt::Ref<hunt::Button> infra_btn;

    void awake() override;
    void start() override;
    void update() override;

    void Infra_Active(hunt::Button* btn);
    void Infrared();
    void ActiveMainPlayer(hunt::GameObject* player);
    void Target_Instantiater();
    void EnemyGenerator(int animalCount);
    void AssignedTarget_RandomPostion(int TempIndex);
    void AssignedPlayer_RandomPostion(int TempIndex);

    // The animal template the running level copies (a child of TargetsObject), or null.
    hunt::GameObject* levelTemplate() const;

    static void describe(hunt::TypeBuilder<KQ_LevelsContoller>& t);

private:
    void swapMaterials(const std::vector<hunt::Ref<hunt::Material>>& set);
};
