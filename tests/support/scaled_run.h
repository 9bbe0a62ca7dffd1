#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// Runs test functions of the running test program once more, in a child
// process whose screen is scaled by QT_SCALE_FACTOR as on a high-DPI screen.
namespace scaled_run {

// True inside such a child run, which must not start runs of its own.
bool isScaled();

// Empty when every function passed at that scale; otherwise the child's report.
// `environment` holds further NAME=value entries for the child.
QString failures(const QString &scaleFactor, const QStringList &functions,
                 const QStringList &environment = {});

// The environment of a child on an offscreen screen of `size` pixels, where
// the tests run offscreen; under a display server, nothing: its screen is
// what it is.
QStringList offscreenScreen(const QSize &size, const QString &folder);

}  // namespace scaled_run
