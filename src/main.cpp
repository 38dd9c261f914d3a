/*
 * Runs the dialogue on the standard streams and exits with its status.
 */
#include <iostream>

#include "dialogue.hpp"

int main() { return oildrop::run_dialogue(std::cin, std::cout); }
