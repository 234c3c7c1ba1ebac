// The program's entry point hands its resources to the framework's entry
// routine, which runs theApp.
#include "resources.h"
#include "vemora/framework/winapp.h"

int main(int argc, char** argv) { return AfxWinMain(VemoraResources(), argc, argv); }
