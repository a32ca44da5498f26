#pragma once

#include <QString>

// Gives a class the name it reports about itself and the "[Class]: " prefix of its log lines.
class AbstractObject {
public:
    virtual QString getClassName() const = 0;
    // "[ClassName]: %1", to be completed with QString::arg.
    virtual QString log() const { return QStringLiteral("[%1]: %2").arg(getClassName(), QStringLiteral("%1")); }
};

#define QUILBEX7_ABSTRACT_OBJECT(ClassName)                                                                            \
public:                                                                                                                \
    static constexpr auto gClassName = #ClassName;                                                                     \
    QString getClassName() const override {                                                                            \
        return QString::fromLatin1(gClassName);                                                                        \
    }                                                                                                                  \
                                                                                                                       \
private:
