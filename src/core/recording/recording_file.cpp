#include "core/recording/recording_file.h"

#include "core/recording/recording_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>

namespace recording_file {

namespace {

// Read in pieces of this size: few calls, and memory for the file's text
// never more than one piece, whatever the file's size.
constexpr qint64 kChunkBytes = 1 << 20;

// Runs `take` on every line of the first `bytes` bytes of `file`, without its
// line feed, until it returns false; a last line without a line feed is
// `take`n with `cut` set. False when the file could not be read.
template <typename Take>
bool forEachLine(QFile &file, qint64 bytes, Take take)
{
    QByteArray chunk;
    QByteArray carried;  // the start of a line that the last piece cut
    for (qint64 left = bytes; left > 0;) {
        chunk.resize(qMin(left, kChunkBytes));
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got <= 0)
            return false;
        left -= got;
        const char *start = chunk.constData();
        const char *const end = start + got;
        while (start < end) {
            const char *feed = static_cast<const char *>(std::memchr(start, '\n', end - start));
            if (!feed) {
                carried.append(start, end - start);
                break;
            }
            if (carried.isEmpty()) {
                if (!take(QByteArrayView(start, feed - start), false))
                    return true;
            } else {
                carried.append(start, feed - start);
                if (!take(QByteArrayView(carried), false))
                    return true;
                carried.clear();
            }
            start = feed + 1;
        }
    }
    if (!carried.isEmpty())
        take(QByteArrayView(carried), true);
    return true;
}

QString unreadable(const QString &path, const QFile &file)
{
    return QCoreApplication::translate("recording_file", "无法读取记录“%1”。\n原因：%2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
}

}  // namespace

QString Loaded::note() const
{
    switch (end) {
    case End::Whole: return QString();
    case End::CutLine:
        return QCoreApplication::translate(
                   "recording_file",
                   "文件的最后一行（第 %1 行）不完整，可能是记录被中断了；只显示了它之前的内容。")
            .arg(endLine);
    case End::Unreadable:
        return QCoreApplication::translate(
                   "recording_file", "第 %1 行不是 Harlune 记录的格式（这个文件可能不是 Harlune "
                                     "写的）；只显示了它之前的内容。")
            .arg(endLine);
    case End::TimeGoesBack:
        return QCoreApplication::translate("recording_file",
                                           "第 %1 行的时间早于它上面的一行；只显示了它之前的内容。")
            .arg(endLine);
    }
    return QString();
}

Loaded read(const QString &path)
{
    Loaded loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.history = std::make_unique<LiveHistory>(1);
        loaded.failure =
            QCoreApplication::translate("recording_file", "无法打开记录“%1”。\n原因：%2")
                .arg(QDir::toNativeSeparators(path), file.errorString());
        return loaded;
    }
    // The size now: a recording that goes on while it is read is read as it
    // was, and the lines counted first are the lines read.
    const qint64 bytes = file.size();
    qint64 lineFeeds = 0;
    const bool counted = forEachLine(file, bytes, [&](QByteArrayView, bool cut) {
        lineFeeds += cut ? 0 : 1;
        return true;
    });
    // Each line but the header is at most one entry; a cut line is none.
    loaded.history = std::make_unique<LiveHistory>(qMax<qint64>(lineFeeds, 1));
    if (!counted || !file.seek(0)) {
        loaded.failure = unreadable(path, file);
        return loaded;
    }

    LiveHistory &history = *loaded.history;
    std::optional<recording_lines::Layout> layout;
    recording_lines::LocalClock clock;
    qint64 lineNumber = 0;
    qint64 lastTime = 0;
    const bool read = forEachLine(file, bytes, [&](QByteArrayView line, bool cut) {
        ++lineNumber;
        const auto stop = [&](End why) {
            loaded.end = why;
            loaded.endLine = lineNumber;
            return false;
        };
        if (cut)
            return stop(End::CutLine);
        // A file without the header is read as the machine form from its first line.
        if (lineNumber == 1) {
            layout = recording_lines::layoutOfHeader(line);
            if (layout)
                return true;
            layout.emplace();
        }
        LiveHistory::Entry entry;
        if (!recording_lines::parse(line, *layout, clock, &entry))
            return stop(End::Unreadable);
        if (loaded.lines > 0 && entry.msecsSinceEpoch < lastTime)
            return stop(End::TimeGoesBack);
        lastTime = entry.msecsSinceEpoch;
        ++loaded.lines;
        if (entry.gap)
            history.markGap(entry.msecsSinceEpoch);
        else
            history.appendReading(entry.msecsSinceEpoch, entry.raw, entry.status);
        return true;
    });
    if (!read)
        loaded.failure = unreadable(path, file);
    return loaded;
}

}  // namespace recording_file
