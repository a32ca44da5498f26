#pragma once

#include "AbstractObject.hpp"

#include <QSharedPointer>

class QThread;
class SettingsCore;

// The engine's start, in the SDK thread: the downloaded codecs, the core and its log, the settings, the download
// folder and the video codec policy.
class EngineStartup : public AbstractObject {
    QUILBEX7_ABSTRACT_OBJECT(EngineStartup)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    // Runs while the GUI thread waits: it never waits for the GUI thread itself. Returns the settings core, made
    // for the GUI thread.
    QSharedPointer<SettingsCore> start(QThread *guiThread) const;
};
