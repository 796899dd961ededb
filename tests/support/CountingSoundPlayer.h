#pragma once

#include "SoundPlayer.h"

// Counts plays; for tests.
class CountingSoundPlayer : public SoundPlayer
{
public:
    void play() override { ++plays; }
    int plays = 0;
};
