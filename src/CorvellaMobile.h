#pragma once

// The application object: reads the command line, sets up the platform layer and the
// QML engine, and opens the navigator on the login screen.
class CorvellaMobile
{
public:
    static int run(int argc, char *argv[]);
};
