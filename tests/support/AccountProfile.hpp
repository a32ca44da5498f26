#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <string>

#include <testpeers/kamailio.hh>

// The engine's own sections for a program under test: on sipPort of loopback, with null sound cards.
inline QString engineSections(int sipPort) {
    return QStringLiteral("[sip]\nbind_address=127.0.0.1\nsip_udp_port=%1\nsip_tls_port=-1\n"
                          "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\nringer_dev_id=Null: null\n")
        .arg(sipPort);
}

// The sections of user's account at kamailio, which asks conferenceFactory for its conferences.
inline QString conferenceAccountSections(const testpeers::Kamailio &kamailio, const QString &user,
                                         const QString &password, const std::string &conferenceFactory) {
    const QString domain = QString::fromStdString(kamailio.domain());
    return QStringLiteral("[proxy_0]\nreg_identity=sip:%1@%2\nreg_proxy=sip:%3\nreg_sendregister=1\n"
                          "audio_video_conference_factory_uri=%5\n"
                          "[auth_info_0]\nusername=%1\npasswd=%4\nrealm=%2\ndomain=%2\n")
        .arg(user, domain, QString::fromStdString(kamailio.address(testpeers::Transport::Udp)), password,
             QString::fromStdString(conferenceFactory));
}

// Writes the engine configuration the program reads when it starts, into the quilbex7 folder of XDG_CONFIG_HOME.
inline bool writeProfile(const QString &configuration) {
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("quilbex7");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + "/parlovoxrc");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(configuration.toUtf8());
    return file.error() == QFile::NoError;
}

// A profile whose one account, alice, registers at kamailio, with the engine on sipPort; extra holds further
// sections for the test's own needs.
inline bool writeAliceProfile(const testpeers::Kamailio &kamailio, int sipPort, const QString &password,
                              const QString &extra = {}) {
    const QString domain = QString::fromStdString(kamailio.domain());
    return writeProfile(
        engineSections(sipPort) +
        QStringLiteral("[proxy_0]\nreg_identity=sip:alice@%1\nreg_proxy=sip:%2\nreg_sendregister=1\nreg_expires=3600\n"
                       "[auth_info_0]\nusername=alice\npasswd=%3\nrealm=%1\ndomain=%1\n")
            .arg(domain, QString::fromStdString(kamailio.address(testpeers::Transport::Udp)), password) +
        extra);
}
