#include "DefaultTranslatorCore.hpp"

#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>

namespace {
// File-selector variants repeat a file of the main tree.
constexpr const char *SelectorFolders[] = {"+linux", "+mac", "+windows", "+custom", "+5.9"};
// Where the interface's QML lies in the resources. Only this folder is walked: each entry the walk meets reads its
// resource's header, and the whole tree holds thousands of emoji pictures, whose pages would all be read in.
constexpr auto QmlRoot = ":/qt/qml/Parlovox";
} // namespace

// The resources do not change while the program runs: the walk, on the way to the first window, is made once for
// all the translators.
DefaultTranslatorCore::DefaultTranslatorCore(QObject *parent) : QTranslator(parent), mContexts(resourceContexts()) {}

const QSet<QString> &DefaultTranslatorCore::resourceContexts() {
    static const QSet<QString> contexts = collectContexts(QString::fromLatin1(QmlRoot));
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
        bool skipped = false;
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
