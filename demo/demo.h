// demo.h -- the maze walk: flow, world, perspective view and map view
#pragma once

#include <cstdint>

#include "kernel/kernel.h"

// The whole run, called by the presentation layer's entry point. Returns 0.
int demo_main(int argc, char **argv);
