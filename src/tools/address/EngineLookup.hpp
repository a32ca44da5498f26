#pragma once

#include "SafeObject.hpp"
#include "VariantObject.hpp"

#include <QString>
#include <QVariant>

// A look-up whose value compute() gives in the SDK thread, each time the value is asked for. Not asked yet: the
// caller asks with requestValue() once it has added what makes it ask again.
template <typename Compute>
VariantObject *makeEngineLookup(const QString &name, const QVariant &initial, Compute compute) {
    auto lookup = new VariantObject(name, initial);
    SafeObject *model = lookup->mModelObject.get();
    lookup->mConnection->forwardToModel(&SafeObject::requestValue, [model, compute]() {
        if (!model->isDeleted())
            emit model->setValue(compute());
    });
    return lookup;
}

// The same, asked at once.
template <typename Compute>
VariantObject *requestEngineLookup(const QString &name, const QVariant &initial, Compute compute) {
    auto lookup = makeEngineLookup(name, initial, std::move(compute));
    lookup->requestValue();
    return lookup;
}
