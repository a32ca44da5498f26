#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The emoji catalogue of the emoji picker, read once from the resources: how many emoji a category holds, and the
// picture address of an emoji, plain or in one of five skin tones, by position or by the start of a keyword. The
// caller names the categories and gives the address's prefix and suffix. GUI thread only.
class EmojiModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString iconsPath READ getIconsPath WRITE setIconsPath FINAL)
    Q_PROPERTY(QString iconsType READ getIconsType WRITE setIconsType FINAL)

public:
    static constexpr auto CataloguePath = ":/data/emoji/emoji.json";

    explicit EmojiModel(QObject *parent = nullptr);

    QString getIconsPath() const;
    void setIconsPath(const QString &path);
    QString getIconsType() const;
    void setIconsType(const QString &type);

public slots:
    // 0 for a category the catalogue lacks; names are case-sensitive.
    int count(const QString &category) const;
    // skinTone: -1 the plain emoji, 0 to 4 light to dark for an emoji that has tones.
    QString path(const QString &category, int index) const;
    QString path(const QString &category, int index, int skinTone) const;
    // Every emoji with a keyword that begins with text (case-sensitive), once each, by keyword then category.
    QStringList search(const QString &text) const;
    QStringList search(const QString &text, int skinTone) const;

private:
    // Shared by every picker: each message's reaction picker and the composer's would otherwise parse it again.
    struct Catalogue {
        QMap<QString, QJsonArray> categories;
        QMap<QString, QList<QJsonObject>> keywords;
    };
    static const Catalogue &catalogue();

    QString address(const QJsonObject &emoji, int skinTone) const;

    QString mIconsPath;
    QString mIconsType;
    const QMap<QString, QJsonArray> &mCategories = catalogue().categories;
    const QMap<QString, QList<QJsonObject>> &mKeywords = catalogue().keywords;
};
