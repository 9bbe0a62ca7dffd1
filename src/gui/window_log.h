#pragma once

#include <QLoggingCategory>

// How the main window fitted its controls: their size, the room they got and
// the scroll bars that shows. Silent unless enabled, for example with
// QT_LOGGING_RULES="harlune.window.debug=true"; a test under Wine reads it.
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
