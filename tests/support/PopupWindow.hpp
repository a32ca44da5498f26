#pragma once

#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// What the QML base window offers native code, for suites that load no main window: the information popups it was
// asked to show, in order.
class PopupWindow : public QQuickWindow {
    Q_OBJECT

public:
    struct Popup {
        QString title;
        QString description;
        bool isSuccess;
    };
    std::vector<Popup> popups;

    Q_INVOKABLE void showInformationPopup(const QVariant &title, const QVariant &description,
                                          const QVariant &isSuccess) {
        popups.push_back({title.toString(), description.toString(), isSuccess.toBool()});
    }

    QStringList descriptions() const {
        QStringList texts;
        for (const auto &popup : popups)
            texts.append(popup.description);
        return texts;
    }
};
