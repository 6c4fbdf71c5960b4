#pragma once
// Starts the desktop program: splash, main window, event loop.
int RunTessellorApplication(int argc, char** argv);
