#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace parlovox {
class DialPlan;
}

// One country's dial plan as QML reads it: copied from the engine once, never changed.
class PhoneNumber : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(PhoneNumber)
    Q_PROPERTY(QString flag MEMBER mFlag CONSTANT FINAL)
    Q_PROPERTY(int nationalNumberLength MEMBER mNationalNumberLength CONSTANT FINAL)
    Q_PROPERTY(QString countryCallingCode MEMBER mCountryCallingCode CONSTANT FINAL)
    Q_PROPERTY(QString isoCountryCode MEMBER mIsoCountryCode CONSTANT FINAL)
    Q_PROPERTY(QString internationalCallPrefix MEMBER mInternationalCallPrefix CONSTANT FINAL)
    Q_PROPERTY(QString country MEMBER mCountry CONSTANT FINAL)

public:
    // In the SDK thread; the object comes back living in the GUI thread.
    static QSharedPointer<PhoneNumber> create(const std::shared_ptr<parlovox::DialPlan> &dialPlan);

    explicit PhoneNumber(const std::shared_ptr<parlovox::DialPlan> &dialPlan);
    ~PhoneNumber() override;

    QString getCountry() const { return mCountry; }
    QString getCountryCallingCode() const { return mCountryCallingCode; }

private:
    QString mFlag;
    int mNationalNumberLength = 0;
    QString mCountryCallingCode;
    QString mIsoCountryCode;
    QString mInternationalCallPrefix;
    QString mCountry;
};
