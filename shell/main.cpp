// The program's entry point; it takes no arguments.
#include "shell/fifteen.h"

int main() { return shell::RunFifteen(); }
