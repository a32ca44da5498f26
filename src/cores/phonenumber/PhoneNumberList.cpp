#include "PhoneNumberList.hpp"

#include "App.hpp"
#include "PhoneNumber.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <QJSEngine>

#include <parlovox/dial_plan.hh>
#include <parlovox/factory.hh>

QSharedPointer<PhoneNumberList> PhoneNumberList::create() {
    QSharedPointer<PhoneNumberList> list(new PhoneNumberList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    list->setSelf(list);
    return list;
}

PhoneNumberList::PhoneNumberList() : ListProxy(nullptr) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

PhoneNumberList::~PhoneNumberList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void PhoneNumberList::setSelf(const QSharedPointer<PhoneNumberList> &me) {
    mCoreModelConnection = SafeConnection<PhoneNumberList, CoreModel>::create(me, CoreModel::getInstance());
    auto connection = mCoreModelConnection;
    // The answer is dropped when the list is gone by the time it comes back.
    mCoreModelConnection->invokeToModel([this, connection]() {
        QList<QSharedPointer<QObject>> numbers;
        for (const auto &plan : parlovox::Factory::get()->getDialPlans())
            numbers.append(PhoneNumber::create(plan));
        connection->invokeToCore([this, numbers]() {
            Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
            resetData(numbers);
        });
    });
}
