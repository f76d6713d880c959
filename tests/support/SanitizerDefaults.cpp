// The thread sanitizer's defaults for every test program.
#include "platform/device/SanitizerDefaults.hpp"
