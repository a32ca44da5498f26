/*
 * Unpacks a bzip2 file into a fresh file in a chosen folder. extract() checks the source, clears
 * the target path and starts a timer; run() then does the whole decompression in one call from the
 * event loop and turns the result into a signal. The source and target set up by extract() are
 * read again in run(), so the setters refuse changes in between. Each ending passes through
 * endExtraction before its signal, which lets a slot start another extraction.
 */
#include "FileExtractor.hpp"
#include "SafeFile.hpp"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <bzlib.h>

#include <array>

namespace {
// Size of the input and of the output buffer; both are local to decompress, which makes 128 KiB of
// stack.
constexpr qint64 ChunkSize = 64 * 1024;

QString bzipErrorText(int code) {
    switch (code) {
    case BZ_DATA_ERROR:
        return QStringLiteral("data integrity error");
    case BZ_DATA_ERROR_MAGIC:
        return QStringLiteral("not a bzip2 file");
    case BZ_MEM_ERROR:
        return QStringLiteral("out of memory");
    case BZ_UNEXPECTED_EOF:
        return QStringLiteral("compressed file ends unexpectedly");
    default:
        return QStringLiteral("libbz2 error %1").arg(code);
    }
}
} // namespace

FileExtractor::FileExtractor(QObject *parent) : QObject(parent) {}

FileExtractor::~FileExtractor() = default;

void FileExtractor::setFile(const QString &file) {
    if (mExtracting) {
        qWarning().noquote() << log().arg("Unable to set file, a file is extracting.");
        return;
    }
    if (mFile == file)
        return;
    mFile = file;
    emit fileChanged(mFile);
}

void FileExtractor::setExtractFolder(const QString &folder) {
    if (mExtracting) {
        qWarning().noquote() << log().arg("Unable to set extract folder, a file is extracting.");
        return;
    }
    if (mExtractFolder == folder)
        return;
    mExtractFolder = folder;
    emit extractFolderChanged(mExtractFolder);
}

void FileExtractor::setExtractName(const QString &name) {
    if (mExtracting) {
        qWarning().noquote() << "Unable to set extract name, a file is extracting.";
        return;
    }
    if (mExtractName == name)
        return;
    mExtractName = name;
    emit extractNameChanged(mExtractName);
}

void FileExtractor::setReadBytes(qint64 readBytes) {
    mReadBytes = readBytes;
    emit readBytesChanged(mReadBytes);
}

void FileExtractor::setTotalBytes(qint64 totalBytes) {
    mTotalBytes = totalBytes;
    emit totalBytesChanged(mTotalBytes);
}

void FileExtractor::setExtracting(bool extracting) {
    if (mExtracting == extracting)
        return;
    mExtracting = extracting;
    emit extractingChanged(mExtracting);
}

void FileExtractor::extract() {
    if (mExtracting) {
        qWarning().noquote() << log().arg("Unable to extract file. Already extracting!");
        return;
    }
    setExtracting(true);
    // This failure, like that of the target check below, is signalled before extract() returns.
    if (!QFileInfo(mFile).isReadable()) {
        failWithCode(-1);
        return;
    }
    const QString folder = QDir::cleanPath(mExtractFolder);
    // Only the last suffix is dropped when no name was set: "data.tar.bz2" becomes "data.tar".
    const QString name =
        SafeFile::sanitizeName(mExtractName.isEmpty() ? QFileInfo(mFile).completeBaseName() : mExtractName);
    mExtractedFilePath = folder + QDir::separator() + name;
    // An older result, or a link planted in its place, goes; the new file is then created afresh.
    const QFileInfo previous(mExtractedFilePath);
    // exists() follows links and is false for a dangling one, hence the separate link test.
    // Removing a link deletes the link itself, not the file it points to.
    if (!SafeFile::isDirectlyIn(mExtractedFilePath, folder) ||
        ((previous.exists() || previous.isSymLink()) && !QFile::remove(mExtractedFilePath))) {
        failWrite();
        return;
    }
    // The work starts from the event loop, so that extract() returns first, as a download's end does.
    if (!mTimer) {
        mTimer = new QTimer(this);
        mTimer->setInterval(0);
        connect(mTimer, &QTimer::timeout, this, &FileExtractor::run);
    }
    mTimer->start();
}

bool FileExtractor::remove() {
    // The path is empty until an extraction has got as far as choosing its target.
    return !mExtractedFilePath.isEmpty() && QFile::exists(mExtractedFilePath) && QFile::remove(mExtractedFilePath);
}

void FileExtractor::run() {
    // The archive is read where it lies: no copy of it is made that an older one could stand in for.
    QString reason;
    const Result result = decompress(mFile, mExtractedFilePath, &reason, mMaxOutputBytes);
    switch (result) {
    case Success:
        setReadBytes(mTotalBytes);
        endExtraction();
        emit extractFinished();
        break;
    case EnvironmentProblem:
    case CorruptInput:
        failWithCode(result, reason);
        break;
    case InternalError:
        qWarning().noquote() << log().arg(reason);
        failWrite();
        break;
    }
}

FileExtractor::Result FileExtractor::decompress(const QString &source, const QString &target, QString *reason,
                                                qint64 maxOutputBytes) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        *reason = input.errorString();
        return EnvironmentProblem;
    }
    QFile output;
    QString createError;
    // This returns without the helper below, because a target that could not be created is not
    // ours to delete.
    if (!SafeFile::createExclusive(target, output, &createError)) {
        *reason = QStringLiteral("%1: %2").arg(target, createError);
        return InternalError;
    }
    // Each later failure leaves through here, so no partial output stays behind. It does not touch
    // the decoder: an open stream must be ended before the call.
    auto fail = [&](Result result, const QString &text) {
        *reason = text;
        output.close();
        output.remove();
        return result;
    };

    std::array<char, ChunkSize> in{};
    std::array<char, ChunkSize> out{};
    bz_stream stream{};
    bool streamOpen = false;
    bool anyStream = false;
    qint64 available = 0;
    char *next = in.data();
    bool outputFull = false;
    while (true) {
        // A call that filled the output may hold more without further input.
        if (available == 0 && !(streamOpen && outputFull)) {
            available = input.read(in.data(), ChunkSize);
            next = in.data();
            if (available < 0)
                return fail(EnvironmentProblem, input.errorString());
            // End of input has three meanings: inside a stream the file is cut short, before any
            // stream it was empty, and after a complete stream it is the normal end.
            if (available == 0) {
                if (streamOpen)
                    BZ2_bzDecompressEnd(&stream);
                if (streamOpen || !anyStream)
                    return fail(CorruptInput, bzipErrorText(streamOpen ? BZ_UNEXPECTED_EOF : BZ_DATA_ERROR_MAGIC));
                break;
            }
        }
        if (!streamOpen) {
            // A file may hold several streams one after the other; bytes that start no stream end it.
            if (anyStream && next[0] != 'B')
                break;
            // Clearing the structure resets what the previous stream left and selects the
            // library's default memory functions.
            stream = bz_stream{};
            if (const int code = BZ2_bzDecompressInit(&stream, 0, 0); code != BZ_OK)
                return fail(InternalError, bzipErrorText(code));
            streamOpen = true;
        }
        stream.next_in = next;
        stream.avail_in = unsigned(available);
        stream.next_out = out.data();
        stream.avail_out = unsigned(out.size());
        const int code = BZ2_bzDecompress(&stream);
        // Unused input is carried over. If a stream ends at byte 1000 of a 5000 byte chunk, the
        // next one starts there with 4000 bytes available and no new read.
        next = stream.next_in;
        available = stream.avail_in;
        const qint64 produced = qint64(out.size()) - stream.avail_out;
        outputFull = stream.avail_out == 0;
        // Checked before writing, so the file never grows past the limit, though it may reach it
        // exactly. With a limit of 100000 the first 65536 bytes pass, and a second full buffer,
        // making 131072, is refused.
        if (output.pos() + produced > maxOutputBytes) {
            BZ2_bzDecompressEnd(&stream);
            return fail(CorruptInput, QStringLiteral("output larger than %1 bytes").arg(maxOutputBytes));
        }
        if (produced > 0 && output.write(out.data(), produced) != produced) {
            BZ2_bzDecompressEnd(&stream);
            return fail(InternalError, QStringLiteral("%1: %2").arg(target, output.errorString()));
        }
        // This ends one stream, not the file; the loop goes on to look for another.
        if (code == BZ_STREAM_END) {
            BZ2_bzDecompressEnd(&stream);
            streamOpen = false;
            anyStream = true;
        } else if (code != BZ_OK) {
            BZ2_bzDecompressEnd(&stream);
            return fail(CorruptInput, bzipErrorText(code));
        }
    }
    // Written data may still be buffered, so a full disk can show up only now; close() returns no
    // result to check.
    if (!output.flush())
        return fail(InternalError, QStringLiteral("%1: %2").arg(target, output.errorString()));
    output.close();
    return Success;
}

void FileExtractor::endExtraction() {
    if (mTimer) {
        mTimer->stop();
        // run() is called by this timer's own signal, so the timer must not be deleted on the
        // spot. If it were not stopped, its zero interval would start the work again.
        mTimer->deleteLater();
        mTimer = nullptr;
    }
    setExtracting(false);
}

void FileExtractor::failWithCode(int code, const QString &reason) {
    if (!reason.isEmpty())
        qWarning().noquote() << log().arg(QStringLiteral("`%1`: %2").arg(mFile, reason));
    qWarning().noquote() << QStringLiteral("Unable to extract file with bzip2: `%1` (code: %2).").arg(mFile).arg(code);
    endExtraction();
    emit extractFailed();
}

void FileExtractor::failWrite() {
    qWarning().noquote() << QStringLiteral("Could not write into `%1`.").arg(mExtractedFilePath);
    endExtraction();
    emit extractFailed();
}
