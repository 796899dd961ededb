#include "CorvellaMobile.h"

int main(int argc, char *argv[])
{
    return CorvellaMobile::run(argc, argv);
}
