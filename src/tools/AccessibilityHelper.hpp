#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QString>

// Lets QML or native code have the screen reader announce a message; QML sees it as AccessibilityHelperCpp.
class AccessibilityHelper : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccessibilityHelper)

public:
    // The child item of a context that carries its announcements.
    static constexpr auto AnnouncerName = "accessibilityAnnouncer";

    using QObject::QObject;

    // Announces on behalf of the context (an item or a window; the main window when none). Qt 6.4 has no
    // announcement event: the message becomes the name of a hidden alert item, whose change is then sent.
    Q_INVOKABLE static void announceMessage(const QString &message, QObject *context = nullptr, bool assertive = false);
};
