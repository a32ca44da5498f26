#pragma once

#include "AbstractObject.hpp"

#include <QObject>

#include <memory>

namespace parlovox {
class Content;
}

// A readable path for a file the engine holds, possibly encrypted. When a plain copy has to be exported, the
// copy belongs to this object and is deleted when the path changes or the object goes.
class TemporaryFile : public QObject, public AbstractObject {
    Q_OBJECT
    Q_PROPERTY(QString filePath READ getFilePath NOTIFY filePathChanged FINAL)
    Q_PROPERTY(bool isReadable READ getIsReadable NOTIFY isReadableChanged FINAL)
    QUILBEX7_ABSTRACT_OBJECT(TemporaryFile)

public:
    // What the engine tells of a file it holds (a message content).
    class Source {
    public:
        virtual ~Source() = default;
        virtual QString filePath() const = 0;
        virtual bool isFileEncrypted() const = 0;
        // The path of a decrypted copy that the caller deletes; empty when there is nothing to export.
        virtual QString exportPlainFile() const = 0;
    };

    explicit TemporaryFile(QObject *parent = nullptr);
    ~TemporaryFile() override;

    // A file on disk, described by the engine.
    Q_INVOKABLE void createFile(const QString &filePath, bool exportPlainFile = false);
    // A file the engine holds; SDK thread. Exports a plain copy when asked, or when the settings keep files in the
    // encrypted store and this one is encrypted.
    void createFileFromContent(const std::shared_ptr<parlovox::Content> &content, const bool &exportPlainFile);
    // encryptedStoreActive: whether the settings keep files in the engine's encrypted store.
    void createFileFromSource(const Source &source, bool exportPlainFile, bool encryptedStoreActive);

    QString getFilePath() const { return mFilePath; }
    bool getIsReadable() const { return mIsReadable; }

signals:
    void filePathChanged();
    void isReadableChanged();

private:
    void setIsReadable(bool readable);
    void setFilePath(const QString &path, bool deleteFile);
    void clean();

    QString mFilePath;
    bool mDeleteFile = false;
    bool mIsReadable = false;
};
