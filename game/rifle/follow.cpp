#include "game/rifle/follow.h"

bool follow::followChk = false;
