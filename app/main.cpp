#include <string>
#include <vector>

#include "app/Program.h"

int main(int argc, char** argv) {
    return hunt::runProgram(std::vector<std::string>(argv, argv + argc));
}
