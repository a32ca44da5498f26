#include "DefaultTranslatorCore.hpp"

#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>

namespace {
// File-selector variants repeat a file of the main tree; Qt's own modules are not ours to translate.
constexpr const char *SelectorFolders[] = {"+linux", "+mac", "+windows", "+custom", "+5.9"};
} // namespace

// The resources do not change while the program runs: the walk, milliseconds long on the way to the first
// window, is made once for all the translators.
DefaultTranslatorCore::DefaultTranslatorCore(QObject *parent) : QTranslator(parent), mContexts(resourceContexts()) {}

const QSet<QString> &DefaultTranslatorCore::resourceContexts() {
    static const QSet<QString> contexts = collectContexts(QStringLiteral(":"));
    return contexts;
}

QSet<QString> DefaultTranslatorCore::collectContexts(const QString &root) {
    QSet<QString> contexts;
    QDirIterator it(root, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.suffix() != QLatin1String("qml"))
            continue;
        const QString folder = info.absolutePath();
        bool skipped = folder.startsWith(QLatin1String(":/QtQuick"));
        for (const char *selector : SelectorFolders)
            skipped = skipped || folder.contains(QLatin1String(selector));
        if (!skipped)
            contexts.insert(info.baseName());
    }
    return contexts;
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
