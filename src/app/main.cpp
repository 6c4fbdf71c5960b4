#include "ui/application.h"

int main(int argc, char** argv) { return RunTessellorApplication(argc, argv); }
