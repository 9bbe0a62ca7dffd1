#include "gui/window_log.h"

// Only debug messages are used, and debug is off by default.
Q_LOGGING_CATEGORY(lcWindow, "harlune.window", QtInfoMsg)
