// Program entry of Tavoline.
#include "shell/entry.h"

int main(int argc, char** argv) { return Main(argc, argv); }
