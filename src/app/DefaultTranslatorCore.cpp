/*
 * Looks each text up through QTranslator and logs a miss only when its context belongs to a set of
 * names built once from a compiled-in list. The result is returned unchanged either way.
 */
#include "DefaultTranslatorCore.hpp"

#include <QDebug>

#include <iterator>

namespace {
// The base names of the interface's QML files, file-selector variants left out, as the build lists them.
constexpr const char *QmlContexts[] = {
#include "QmlContexts.inc"
};

// Made once for both translators, which share it.
const QSet<QString> &qmlContexts() {
    // The language runs this initialiser once, even when two threads make the first call together.
    static const QSet<QString> contexts = [] {
        QSet<QString> names;
        names.reserve(static_cast<qsizetype>(std::size(QmlContexts)));
        for (const char *context : QmlContexts)
            names.insert(QString::fromLatin1(context));
        return names;
    }();
    return contexts;
}
} // namespace

DefaultTranslatorCore::DefaultTranslatorCore(QObject *parent) : QTranslator(parent), mContexts(qmlContexts()) {}

DefaultTranslatorCore::~DefaultTranslatorCore() = default;

QString DefaultTranslatorCore::translate(const char *context, const char *sourceText, const char *disambiguation,
                                         int n) const {
    // A null context gives a null string, with no lookup and no report.
    if (!context)
        return QString();
    // Qt asks the next installed translator after a null result, so a text reported here may still
    // be shown translated.
    const QString translation = QTranslator::translate(context, sourceText, disambiguation, n);
    if (translation.isEmpty() && mContexts.contains(QString::fromUtf8(context)))
        qDebug() << QStringLiteral("Unable to find a translation. (context=%1, label=%2, disambiguation=%3)")
                        .arg(QString::fromUtf8(context), QString::fromUtf8(sourceText),
                             QString::fromUtf8(disambiguation));
    return translation;
}

const QSet<QString> &DefaultTranslatorCore::getContexts() const {
    return mContexts;
}
