#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <testpeers/kamailio.hh>

// Writes the engine configuration of a profile whose one account, alice, registers at kamailio, before the program
// starts: into the quilbex7 folder of XDG_CONFIG_HOME, with the engine on sipPort and null sound cards. extra
// holds further sections for the test's own needs.
inline bool writeAliceProfile(const testpeers::Kamailio &kamailio, int sipPort, const QString &password,
                              const QString &extra = {}) {
    const QString folder = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("quilbex7");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + "/parlovoxrc");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString domain = QString::fromStdString(kamailio.domain());
    file.write(
        QStringLiteral("[sip]\nbind_address=127.0.0.1\nsip_udp_port=%4\nsip_tls_port=-1\n"
                       "[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\nringer_dev_id=Null: null\n"
                       "[proxy_0]\nreg_identity=sip:alice@%1\nreg_proxy=sip:%2\nreg_sendregister=1\nreg_expires=3600\n"
                       "[auth_info_0]\nusername=alice\npasswd=%3\nrealm=%1\ndomain=%1\n")
            .arg(domain, QString::fromStdString(kamailio.address(testpeers::Transport::Udp)), password,
                 QString::number(sipPort))
            .toUtf8());
    file.write(extra.toUtf8());
    return file.error() == QFile::NoError;
}
