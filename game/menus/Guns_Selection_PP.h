#pragma once

// The gun chosen in the shop; 0 is the gun owned from the start.
class Guns_Selection_PP {
public:
    static int g_no;
};
