#pragma once

#include "AbstractObject.hpp"
#include "SoundPlayerCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What QML creates to play one audio file: it owns one player core and repeats the core's signals.
class SoundPlayerGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(SoundPlayerGui)
    Q_PROPERTY(SoundPlayerCore *core READ getCore CONSTANT FINAL)
    Q_PROPERTY(QString source READ getSource WRITE setSource NOTIFY sourceChanged FINAL)

public:
    explicit SoundPlayerGui(QObject *parent = nullptr);
    ~SoundPlayerGui() override;

    SoundPlayerCore *getCore() const;
    QString getSource() const;
    void setSource(const QString &source);

signals:
    void sourceChanged();
    void stopped();
    void positionChanged();
    void errorChanged(QString error);
    void eofReached();

private:
    QSharedPointer<SoundPlayerCore> mCore;
};
