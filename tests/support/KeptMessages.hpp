#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Texts seen from any thread.
class Texts {
public:
    void add(const QString &text) {
        QMutexLocker lock(&mMutex);
        mTexts << text;
    }
    QStringList values() const {
        QMutexLocker lock(&mMutex);
        return mTexts;
    }
    void clear() {
        QMutexLocker lock(&mMutex);
        mTexts.clear();
    }

private:
    mutable QMutex mMutex;
    QStringList mTexts;
};

// Every Qt message of the process, kept while keepMessage is the installed handler, then passed on.
inline Texts gMessages;
inline QtMessageHandler gPreviousHandler = nullptr;

inline void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    gMessages.add(message);
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}
