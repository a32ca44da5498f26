#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QString>

// Loads a downloaded codec library into the process, in the SDK thread, and has the engine take its codecs up.
class DownloadablePayloadTypeModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(DownloadablePayloadTypeModel)

public:
    explicit DownloadablePayloadTypeModel(QObject *parent = nullptr);
    ~DownloadablePayloadTypeModel() override;

    void loadLibrary(const QString &filePath);

signals:
    void loaded(bool success);
};
