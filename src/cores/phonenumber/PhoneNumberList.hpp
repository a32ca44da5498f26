#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>

class CoreModel;

// Every dial plan of the engine, in the engine's order; filled once, shortly after it is made.
class PhoneNumberList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(PhoneNumberList)

public:
    static QSharedPointer<PhoneNumberList> create();

    PhoneNumberList();
    ~PhoneNumberList() override;

private:
    void setSelf(const QSharedPointer<PhoneNumberList> &me);

    QSharedPointer<SafeConnection<PhoneNumberList, CoreModel>> mCoreModelConnection;
};
