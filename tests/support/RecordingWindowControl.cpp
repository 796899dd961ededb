/*
 * Turns each request into a count and the resulting window state, and ignores it altogether while
 * there is no desktop window.
 */
#include "RecordingWindowControl.h"

void RecordingWindowControl::bringToFront()
{
    if (!desktop)
        return;
    ++fronts;
    keptInFront = true;
    minimised = false;
}

void RecordingWindowControl::releaseFront()
{
    if (!desktop)
        return;
    ++releases;
    keptInFront = false;
}

void RecordingWindowControl::sendToBack()
{
    if (!desktop)
        return;
    ++backs;
    keptInFront = false;
    minimised = true;
}

// Leaves `desktop` as the test set it.
void RecordingWindowControl::reset()
{
    keptInFront = minimised = false;
    fronts = releases = backs = 0;
}
