#pragma once

#include <QObject>
#include <QStringList>

// Fixed values QML reads through the singleton ConstantsCpp.
class Constants : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList reactionsList READ getReactionsList CONSTANT)
    Q_PROPERTY(QString DefaultLocale READ getDefaultLocale CONSTANT)

public:
    explicit Constants(QObject *parent = nullptr);

    // The quick reactions offered on a message, in the order they are shown.
    static QStringList getReactionsList();

    // The locale that lays out calendars (first day of the week, weekday names) whatever the program's language.
    static QString getDefaultLocale() { return QStringLiteral("en_GB"); }
};
