#pragma once

#include <QObject>
#include <QString>

// The algorithms of a call's ZRTP session, as the engine names them.
struct ZrtpStats {
    Q_GADGET
    Q_PROPERTY(QString cipherAlgo MEMBER cipherAlgo)
    Q_PROPERTY(QString keyAgreementAlgo MEMBER keyAgreementAlgo)
    Q_PROPERTY(QString hashAlgo MEMBER hashAlgo)
    Q_PROPERTY(QString authenticationAlgo MEMBER authenticationAlgo)
    Q_PROPERTY(QString sasAlgo MEMBER sasAlgo)
    Q_PROPERTY(bool isPostQuantum MEMBER isPostQuantum)

public:
    bool isPostQuantum = false;
    QString cipherAlgo;
    QString keyAgreementAlgo;
    QString hashAlgo;
    QString authenticationAlgo;
    QString sasAlgo;

    bool operator==(const ZrtpStats &other) const = default;
};
