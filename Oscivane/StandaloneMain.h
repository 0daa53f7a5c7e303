#ifndef OSCIVANE_STANDALONEMAIN_H
#define OSCIVANE_STANDALONEMAIN_H

// Runs the main widget as an application of its own, without a host:
// creates the application, shows the widget and returns the exit code of the
// event loop.
int StandaloneMain(int argc, char *argv[]);

#endif
