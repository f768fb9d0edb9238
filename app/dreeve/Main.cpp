#include "app/dreeve/Program.h"

int main(int argc, char** argv) { return dreeve::app::RunProgram(argc, argv); }
