#include "DefaultTranslatorCore.hpp"

#include <QDebug>

#include <iterator>

namespace {
// The base names of the interface's QML files, file-selector variants left out, as the build lists them.
constexpr const char *QmlContexts[] = {
#include "QmlContexts.inc"
};
} // namespace

DefaultTranslatorCore::DefaultTranslatorCore(QObject *parent) : QTranslator(parent) {
    mContexts.reserve(static_cast<qsizetype>(std::size(QmlContexts)));
    for (const char *context : QmlContexts)
        mContexts.insert(QString::fromLatin1(context));
}

DefaultTranslatorCore::~DefaultTranslatorCore() = default;

QString DefaultTranslatorCore::translate(const char *context, const char *sourceText, const char *disambiguation,
                                         int n) const {
    if (!context)
        return QString();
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
