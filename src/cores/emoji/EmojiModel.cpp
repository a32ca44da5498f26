/*
 * Answers emoji lookups from one catalogue that is parsed at first use and shared by all
 * instances. Lookup by position goes through the category map, lookup by text through the keyword
 * map, and both end in address(), which joins the prefix, the emoji's code and the suffix. A
 * changed prefix or suffix therefore applies to later lookups, while strings already returned keep
 * the old one.
 */
#include "EmojiModel.hpp"

#include <QFile>
#include <QJsonDocument>
#include <QSet>

EmojiModel::EmojiModel(QObject *parent) : QObject(parent) {}

const EmojiModel::Catalogue &EmojiModel::catalogue() {
    static const Catalogue read = []() {
        Catalogue catalogue;
        QFile file(QString::fromLatin1(CataloguePath));
        file.open(QIODevice::ReadOnly);
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        for (auto category = root.constBegin(); category != root.constEnd(); ++category)
            catalogue.categories.insert(category.key(), category.value().toArray());
        // By category name, not file order: within one keyword, the emoji of "Objects" come before those of
        // "Symbols".
        for (const QJsonArray &emojis : std::as_const(catalogue.categories)) {
            for (const QJsonValue &value : emojis) {
                const QJsonObject emoji = value.toObject();
                // An emoji is stored once under each of its keywords, so one search can meet it
                // several times.
                for (const QJsonValue &keyword : emoji.value(QStringLiteral("keywords")).toArray())
                    catalogue.keywords[keyword.toString()].append(emoji);
            }
        }
        return catalogue;
    }();
    return read;
}

QString EmojiModel::getIconsPath() const {
    return mIconsPath;
}

void EmojiModel::setIconsPath(const QString &path) {
    mIconsPath = path;
}

QString EmojiModel::getIconsType() const {
    return mIconsType;
}

void EmojiModel::setIconsType(const QString &type) {
    mIconsType = type;
}

int EmojiModel::count(const QString &category) const {
    return static_cast<int>(mCategories.value(category).size());
}

QString EmojiModel::path(const QString &category, int index) const {
    return path(category, index, -1);
}

QString EmojiModel::path(const QString &category, int index, int skinTone) const {
    // An unknown category or an index out of range gives an empty object, and the result is then
    // the prefix and suffix with no code between them.
    return address(mCategories.value(category).at(index).toObject(), skinTone);
}

QStringList EmojiModel::search(const QString &text) const {
    return search(text, -1);
}

QStringList EmojiModel::search(const QString &text, int skinTone) const {
    QStringList result;
    QSet<QString> listed;
    bool matched = false;
    // Keys sharing a prefix are adjacent in the map's order: the walk ends with the first miss after a match.
    for (auto keyword = mKeywords.constBegin(); keyword != mKeywords.constEnd(); ++keyword) {
        // With "sm", the keys "small" and "smile" match and "snow" ends the walk. An empty text
        // matches every key.
        if (!keyword.key().startsWith(text, Qt::CaseSensitive)) {
            if (matched)
                break;
            continue;
        }
        for (const QJsonObject &emoji : keyword.value()) {
            const QString found = address(emoji, skinTone);
            // Duplicates are recognised by the finished address, and the first occurrence keeps
            // its place.
            if (!listed.contains(found)) {
                listed.insert(found);
                result.append(found);
            }
        }
        matched = true;
    }
    return result;
}

QString EmojiModel::address(const QJsonObject &emoji, int skinTone) const {
    // An emoji without "types" ignores the tone and uses its plain code. With prefix "p/", code
    // "abc" and suffix ".png" the result is "p/abc.png".
    const QString code = emoji.contains(QStringLiteral("types")) && skinTone != -1
                             ? emoji.value(QStringLiteral("types")).toArray().at(skinTone).toString()
                             : emoji.value(QStringLiteral("code")).toString();
    return mIconsPath + code + mIconsType;
}
