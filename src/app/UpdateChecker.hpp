#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>

class CoreModel;
class WindowManager;
template <typename A, typename B> class SafeConnection;

// Asks the release server whether a newer version exists, at start-up as the settings say or when the user asks,
// and tells its answer in the main window.
class UpdateChecker : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(UpdateChecker)

public:
    // Its lines are the application's, under the application's prefix.
    QString log() const override { return QStringLiteral("[App]: %1"); }

    explicit UpdateChecker(WindowManager *windows);
    ~UpdateChecker() override;

    // Joins the engine's answers; called once, with the pointer owning this.
    void setSelf(const QSharedPointer<UpdateChecker> &self, const std::shared_ptr<CoreModel> &coreModel);

    void checkForUpdate(bool requestedByUser);
    // As the settings say, once the main window is up.
    void checkForUpdateOnStart();

private:
    void onUpdateResult(int result, const QString &version, const QString &url, bool requestedByUser);

    WindowManager *mWindows = nullptr;
    QSharedPointer<SafeConnection<UpdateChecker, CoreModel>> mCoreModelConnection;
};
