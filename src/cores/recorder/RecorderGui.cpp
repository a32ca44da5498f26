#include "RecorderGui.hpp"

#include "Thread.hpp"

RecorderGui::RecorderGui(QObject *parent) : QObject(parent) {
    Thread::mustBeInMainThread(getClassName());
    mCore = RecorderCore::create();
    if (!mCore)
        return;
    connect(mCore.get(), &RecorderCore::errorChanged, this, &RecorderGui::errorChanged);
    connect(mCore.get(), &RecorderCore::stateChanged, this, &RecorderGui::stateChanged);
    connect(mCore.get(), &RecorderCore::ready, this, &RecorderGui::ready);
}

RecorderGui::~RecorderGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mCore.reset();
}

RecorderCore *RecorderGui::getCore() const {
    return mCore.get();
}
