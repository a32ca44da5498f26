#pragma once

#include "AbstractListProxy.hpp"
#include "AbstractObject.hpp"

#include <QtQml/qqmlregistration.h>

// A plain QML array shown as a model; QML creates and owns it.
class VariantList : public AbstractListProxy<QVariant>, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QVariant> model READ getModel WRITE setModel NOTIFY modelChanged FINAL)
    QUILBEX7_ABSTRACT_OBJECT(VariantList)

public:
    VariantList();
    explicit VariantList(const QList<QVariant> &list);

    QList<QVariant> getModel() const;
    // Every write resets the model, even with the same content.
    void setModel(const QList<QVariant> &list);

signals:
    void modelChanged();
};

Q_DECLARE_METATYPE(VariantList *)
