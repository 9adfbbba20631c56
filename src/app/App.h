#pragma once

namespace sumfall::app {

// The whole program: reads the command line, picks the backend, installs the services, shows the first
// screen and runs frames until the player quits or --frames runs out. Returns the exit status: 0 done,
// 1 something needed could not be had (window, font, data directory, screenshot), 2 a bad command line.
int RunApp(int argc, char** argv);

}  // namespace sumfall::app
