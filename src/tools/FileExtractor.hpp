#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QPointer>
#include <QTimer>

// Unpacks a bzip2-compressed file (the downloaded codec plug-in) into a folder under a given name, with
// libbz2 in this process. The name keeps only its last component and the result is a new file directly in the
// folder, its size capped. Ends with extractFinished or extractFailed.
class FileExtractor : public QObject, public AbstractObject {
    Q_OBJECT
    Q_PROPERTY(QString file READ getFile WRITE setFile NOTIFY fileChanged FINAL)
    Q_PROPERTY(QString extractFolder READ getExtractFolder WRITE setExtractFolder NOTIFY extractFolderChanged FINAL)
    Q_PROPERTY(QString extractName READ getExtractName WRITE setExtractName NOTIFY extractNameChanged FINAL)
    Q_PROPERTY(bool extracting READ getExtracting NOTIFY extractingChanged FINAL)
    Q_PROPERTY(qint64 readBytes READ getReadBytes NOTIFY readBytesChanged FINAL)
    Q_PROPERTY(qint64 totalBytes READ getTotalBytes NOTIFY totalBytesChanged FINAL)
    QUILBEX7_ABSTRACT_OBJECT(FileExtractor)

public:
    // The exit codes of the bzip2 tool, which the failure lines carry.
    enum Result { Success = 0, EnvironmentProblem = 1, CorruptInput = 2, InternalError = 3 };

    explicit FileExtractor(QObject *parent = nullptr);
    ~FileExtractor() override;

    Q_INVOKABLE void extract();
    Q_INVOKABLE bool remove();

    QString getFile() const { return mFile; }
    void setFile(const QString &file);
    QString getExtractFolder() const { return mExtractFolder; }
    void setExtractFolder(const QString &folder);
    QString getExtractName() const { return mExtractName; }
    void setExtractName(const QString &name);
    QString getExtractedFilePath() const { return mExtractedFilePath; }
    bool getExtracting() const { return mExtracting; }
    qint64 getReadBytes() const { return mReadBytes; }
    void setReadBytes(qint64 readBytes);
    qint64 getTotalBytes() const { return mTotalBytes; }
    void setTotalBytes(qint64 totalBytes);

    // A compressed file can expand a thousandfold and more: what is written beyond this fails the extraction.
    static constexpr qint64 DefaultMaxOutputBytes = 64LL * 1024 * 1024;
    qint64 getMaxOutputBytes() const { return mMaxOutputBytes; }
    void setMaxOutputBytes(qint64 bytes) { mMaxOutputBytes = bytes; }

    // Decompresses source into target, which must not exist (it is created, never followed if a link); on
    // failure target is removed and reason says why. More than maxOutputBytes of output is a failure.
    static Result decompress(const QString &source, const QString &target, QString *reason,
                             qint64 maxOutputBytes = DefaultMaxOutputBytes);

signals:
    void fileChanged(const QString &file);
    void extractFolderChanged(const QString &extractFolder);
    void extractNameChanged(const QString &extractName);
    void extractingChanged(bool extracting);
    void readBytesChanged(qint64 readBytes);
    void totalBytesChanged(qint64 totalBytes);
    void extractFinished();
    void extractFailed();

private:
    void setExtracting(bool extracting);
    void run();
    void endExtraction();
    void failWithCode(int code, const QString &reason = QString());
    void failWrite();

    QString mFile;
    QString mExtractFolder;
    QString mExtractName;
    QString mExtractedFilePath;
    bool mExtracting = false;
    qint64 mReadBytes = 0;
    qint64 mTotalBytes = 0;
    qint64 mMaxOutputBytes = DefaultMaxOutputBytes;
    QPointer<QTimer> mTimer;
};
