// usage.h -- mazewalk-picture --help
#pragma once

extern const char picture_usage[];
extern const char picture_version[];
