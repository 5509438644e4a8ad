#include "game/hunt/KQ_Game_Handle.h"

bool KQ_Game_Handle::Forest = false;
bool KQ_Game_Handle::Desert = false;
bool KQ_Game_Handle::Mountain = false;
bool KQ_Game_Handle::Snow = false;
