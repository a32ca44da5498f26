#pragma once

#include "AbstractObject.hpp"

#include <QString>
#include <QStringList>

// Registers the interface's own fonts with Qt, once at start-up, before anything is shown.
class FontLoader : public AbstractObject {
    QUILBEX7_ABSTRACT_OBJECT(FontLoader)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    // The fonts of the resources: the interface font, the emoji font and the vector emoji font.
    void loadFonts() const;
    // Registers every font file below the folders; returns the families they declare, each once.
    static QStringList addApplicationFonts(const QStringList &folders);
    // Makes the emoji font the first fallback of the interface's families.
    static void putEmojiFirst(const QStringList &interfaceFamilies);
};
