#pragma once

#include <QSet>
#include <QString>
#include <QTranslator>

// A translator that reports, at debug level, the texts of the interface it cannot translate.
class DefaultTranslatorCore : public QTranslator {
public:
    explicit DefaultTranslatorCore(QObject *parent = nullptr);
    ~DefaultTranslatorCore() override;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;

    // The contexts worth a report: the base names of the interface's QML files in the resources.
    const QSet<QString> &getContexts() const;

private:
    QSet<QString> mContexts;
};
