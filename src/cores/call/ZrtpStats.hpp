/*
 * Groups the algorithm names of one session with a post-quantum flag into a value QML can read.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The algorithms of a call's ZRTP session, as the engine names them.
struct ZrtpStats {
    Q_GADGET
    QML_VALUE_TYPE(zrtpStats)
    Q_PROPERTY(QString cipherAlgo MEMBER cipherAlgo FINAL)
    Q_PROPERTY(QString keyAgreementAlgo MEMBER keyAgreementAlgo FINAL)
    Q_PROPERTY(QString hashAlgo MEMBER hashAlgo FINAL)
    Q_PROPERTY(QString authenticationAlgo MEMBER authenticationAlgo FINAL)
    Q_PROPERTY(QString sasAlgo MEMBER sasAlgo FINAL)
    Q_PROPERTY(bool isPostQuantum MEMBER isPostQuantum FINAL)

public:
    // Needs its initialiser: a plain bool would start indeterminate, while the texts start empty
    // by themselves.
    bool isPostQuantum = false;
    QString cipherAlgo;
    QString keyAgreementAlgo;
    QString hashAlgo;
    QString authenticationAlgo;
    QString sasAlgo;

    // Equal when the flag and all five names match, letter case included.
    bool operator==(const ZrtpStats &other) const = default;
};
