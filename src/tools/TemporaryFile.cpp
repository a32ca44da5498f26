/*
 * Turns a file on disk or an engine content into a path that can be read, and deletes the exported
 * copy when one had to be made. The entry points form a chain: a path is wrapped into a content,
 * the content into a Source, and the last step alone chooses between an export and the stored
 * file. That last step sees only the Source interface and two flags, so it needs neither engine
 * nor settings.
 */
#include "TemporaryFile.hpp"

#include "Thread.hpp"
#include "models/setting/SettingsModel.hpp"

#include <QFile>

#include <parlovox/content.hh>
#include <parlovox/factory.hh>

namespace {
class ContentSource : public TemporaryFile::Source {
public:
    explicit ContentSource(const parlovox::Content &content) : mContent(content) {}
    QString filePath() const override { return QString::fromStdString(mContent.getFilePath()); }
    bool isFileEncrypted() const override { return mContent.isFileEncrypted(); }
    QString exportPlainFile() const override { return QString::fromStdString(mContent.exportPlainFile()); }

private:
    // A reference, not a share of ownership: the content must outlive this object. The one made in
    // createFileFromContent lasts only for that call, while the caller's shared_ptr holds the
    // content.
    const parlovox::Content &mContent;
};
} // namespace

TemporaryFile::TemporaryFile(QObject *parent) : QObject(parent) {}

TemporaryFile::~TemporaryFile() {
    clean();
}

void TemporaryFile::createFile(const QString &filePath, bool exportPlainFile) {
    createFileFromContent(parlovox::Factory::get()->createContentFromFile(filePath.toStdString()), exportPlainFile);
}

void TemporaryFile::createFileFromContent(const std::shared_ptr<parlovox::Content> &content,
                                          const bool &exportPlainFile) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!content)
        return;
    const auto settings = SettingsModel::getInstance();
    createFileFromSource(ContentSource(*content), exportPlainFile, settings && settings->getVfsEncryptionActive());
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
    // Reached both when no export was wanted and when an export gave nothing. Either way the path
    // is the engine's own file, so the delete flag must be false here, and an encrypted file is
    // reported as not readable.
    if (path.isEmpty()) {
        path = source.filePath();
        deleteFile = false;
        readable = !source.isFileEncrypted();
    }
    // Set before the path, so that a handler of filePathChanged already reads the flag that goes
    // with the new path.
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
    // Has to run before the two assignments: clean() works on the old path and the old flag, and
    // run after them it would delete the new file.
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
