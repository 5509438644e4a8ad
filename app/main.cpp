/*
 * Hands the whole command line, program name included, to runProgram and turns an escaping
 * std::exception into exit code 1.
 */
#include <string>
#include <vector>

#include "app/Program.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        return hunt::runProgram(std::vector<std::string>(argv, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "hunt: " << e.what() << "\n";
        return 1;
    }
}
