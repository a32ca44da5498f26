#include "TemporaryFile.hpp"

#include <QFile>

namespace {
class PlainFile : public TemporaryFile::Source {
public:
    explicit PlainFile(const QString &path) : mPath(path) {}
    QString filePath() const override { return mPath; }
    bool isFileEncrypted() const override { return false; }
    QString exportPlainFile() const override { return {}; }

private:
    QString mPath;
};
} // namespace

TemporaryFile::TemporaryFile(QObject *parent) : QObject(parent) {}

TemporaryFile::~TemporaryFile() {
    clean();
}

void TemporaryFile::createFile(const QString &filePath, bool exportPlainFile) {
    createFileFromSource(PlainFile(filePath), exportPlainFile, false);
}

void TemporaryFile::createFileFromSource(const Source &source, bool exportPlainFile, bool encryptedStoreActive) {
    const bool exporting = exportPlainFile || (encryptedStoreActive && source.isFileEncrypted());
    QString path;
    bool deleteFile = false;
    bool readable = true;
    if (exporting) {
        path = source.exportPlainFile();
        deleteFile = true;
    }
    if (path.isEmpty()) {
        path = source.filePath();
        deleteFile = false;
        readable = !source.isFileEncrypted();
    }
    setIsReadable(readable);
    setFilePath(path, deleteFile);
}

void TemporaryFile::setIsReadable(bool readable) {
    if (mIsReadable == readable)
        return;
    mIsReadable = readable;
    emit isReadableChanged();
}

void TemporaryFile::setFilePath(const QString &path, bool deleteFile) {
    if (path == mFilePath)
        return;
    clean();
    mFilePath = path;
    mDeleteFile = deleteFile;
    emit filePathChanged();
}

void TemporaryFile::clean() {
    if (mDeleteFile && !mFilePath.isEmpty())
        QFile::remove(mFilePath);
    mFilePath.clear();
}
