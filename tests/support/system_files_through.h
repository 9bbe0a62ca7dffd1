/*
 * Forwards every FileLayer call unchanged to the system file layer. A test subclass overrides
 * single calls to return errors while the rest act on the real disk. The forwarded result code and
 * output parameters are exactly those of the system layer.
 */
#pragma once

#include "platform/file_layer.h"

// The system's files, call for call: a test's file layer derives from it and
// overrides only the calls it makes fail.
class SystemFilesThrough : public FileLayer {
public:
    int targetProblem(const QString &path) override { return real().targetProblem(path); }
    Kind kindOf(const QString &path) override { return real().kindOf(path); }
    int createNew(const QString &path, Handle *handle) override
    {
        return real().createNew(path, handle);
    }
    int openAppend(const QString &path, Handle *handle) override
    {
        return real().openAppend(path, handle);
    }
    int openStream(const QString &path, Handle *handle) override
    {
        return real().openStream(path, handle);
    }
    int write(Handle handle, const char *data, qint64 size, qint64 *written) override
    {
        return real().write(handle, data, size, written);
    }
    int truncate(Handle handle, qint64 size) override { return real().truncate(handle, size); }
    int sync(Handle handle) override { return real().sync(handle); }
    int close(Handle handle) override { return real().close(handle); }
    int replace(const QString &from, const QString &to) override
    {
        return real().replace(from, to);
    }
    int remove(const QString &path) override { return real().remove(path); }
    int size(const QString &path, qint64 *bytes) override { return real().size(path, bytes); }

protected:
    // An override that fails only some calls, say every write after the first, passes the others
    // on through this.
    static FileLayer &real() { return FileLayer::system(); }
};
