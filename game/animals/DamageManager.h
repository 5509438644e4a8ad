#pragma once

// Kills of the running level. The zone receivers add one per animal death.
class DamageManager {
public:
    static int KilledAnimal;
};
