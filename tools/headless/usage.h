// usage.h -- the runner's usage text (usage.cpp)
#pragma once

// mazewalk-headless --help
extern const char runner_usage[];
