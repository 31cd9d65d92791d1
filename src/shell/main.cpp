// The program's entry point.
#include "shell/kliv.h"

int main(int argc, char **argv) { return KlivMain(argc, argv); }
