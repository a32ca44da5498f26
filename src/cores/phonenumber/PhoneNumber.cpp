#include "PhoneNumber.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>

#include <parlovox/dial_plan.hh>

QSharedPointer<PhoneNumber> PhoneNumber::create(const std::shared_ptr<parlovox::DialPlan> &dialPlan) {
    QSharedPointer<PhoneNumber> number(new PhoneNumber(dialPlan), &QObject::deleteLater);
    number->moveToThread(App::getInstance()->thread());
    return number;
}

PhoneNumber::PhoneNumber(const std::shared_ptr<parlovox::DialPlan> &dialPlan) {
    Thread::mustBeInParlovoxThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    mFlag = Utils::toQString(dialPlan->getFlag());
    mNationalNumberLength = dialPlan->getNationalNumberLength();
    mCountryCallingCode = Utils::toQString(dialPlan->getCountryCallingCode());
    mIsoCountryCode = Utils::toQString(dialPlan->getIsoCountryCode());
    mInternationalCallPrefix = Utils::toQString(dialPlan->getInternationalCallPrefix());
    mCountry = Utils::toQString(dialPlan->getCountry());
}

PhoneNumber::~PhoneNumber() {
    Thread::mustBeInMainThread(getClassName());
}
