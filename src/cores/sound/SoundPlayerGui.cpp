#include "SoundPlayerGui.hpp"

#include "Thread.hpp"

SoundPlayerGui::SoundPlayerGui(QObject *parent) : QObject(parent) {
    Thread::mustBeInMainThread(getClassName());
    mCore = SoundPlayerCore::create();
    if (!mCore)
        return;
    connect(mCore.get(), &SoundPlayerCore::sourceChanged, this, &SoundPlayerGui::sourceChanged);
    connect(mCore.get(), &SoundPlayerCore::stopped, this, &SoundPlayerGui::stopped);
    connect(mCore.get(), &SoundPlayerCore::positionChanged, this, &SoundPlayerGui::positionChanged);
    connect(mCore.get(), &SoundPlayerCore::errorChanged, this, &SoundPlayerGui::errorChanged);
    connect(mCore.get(), &SoundPlayerCore::eofReached, this, &SoundPlayerGui::eofReached);
}

SoundPlayerGui::~SoundPlayerGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mCore.reset();
}

SoundPlayerCore *SoundPlayerGui::getCore() const {
    return mCore.get();
}

QString SoundPlayerGui::getSource() const {
    return mCore ? mCore->getSource() : QString();
}

void SoundPlayerGui::setSource(const QString &source) {
    if (mCore)
        mCore->setSource(source);
}
