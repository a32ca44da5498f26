#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QString>

#include <memory>

#include <parlovox/ldap.hh>

// The sixteen fields of one LDAP server that an editor hands to the engine as soon as they are edited, in the order
// of the model's signals. The bind password goes through SECRET, for the editors that must never show it.
#define QUILBEX7_LDAP_EDITED_FIELDS_WITH(X, SECRET)                                                                    \
    X(QString, serverUrl, ServerUrl)                                                                                   \
    X(QString, bindDn, BindDn)                                                                                         \
    SECRET(QString, password, Password)                                                                                \
    X(parlovox::Ldap::AuthMethod, authMethod, AuthMethod)                                                              \
    X(bool, tls, Tls)                                                                                                  \
    X(parlovox::Ldap::CertVerificationMode, serverCertificatesVerificationMode, ServerCertificatesVerificationMode)    \
    X(QString, baseObject, BaseObject)                                                                                 \
    X(QString, filter, Filter)                                                                                         \
    X(int, limit, Limit)                                                                                               \
    X(int, timeout, Timeout)                                                                                           \
    X(int, delay, Delay)                                                                                               \
    X(int, minCharacters, MinCharacters)                                                                               \
    X(QString, nameAttribute, NameAttribute)                                                                           \
    X(QString, sipAttribute, SipAttribute)                                                                             \
    X(QString, sipDomain, SipDomain)                                                                                   \
    X(bool, debug, Debug)
#define QUILBEX7_LDAP_EDITED_FIELDS(X) QUILBEX7_LDAP_EDITED_FIELDS_WITH(X, X)

// All seventeen: whether the server is used goes to the engine only with a save.
#define QUILBEX7_LDAP_FIELDS(X) X(bool, enabled, Enabled) QUILBEX7_LDAP_EDITED_FIELDS(X)

#define QUILBEX7_LDAP_VALUE_MEMBER(Type, name, Name) Type name{};
#define QUILBEX7_LDAP_MODEL_ACCESSORS(Type, name, Name)                                                                \
    Type get##Name() const;                                                                                            \
    void set##Name(const Type &name);
#define QUILBEX7_LDAP_MODEL_SIGNAL(Type, name, Name) void name##Changed(Type name);

// One LDAP server of the contact directories, in the SDK thread: every getter reads the engine's directory or its
// parameters, every setter writes them. A new server reaches the engine's list of directories only when saved.
class LdapModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(LdapModel)

public:
    // The values as last saved (or as found), which undo brings back.
    struct Values {
        QUILBEX7_LDAP_FIELDS(QUILBEX7_LDAP_VALUE_MEMBER)
    };

    // A null directory makes a new, unregistered one with the program's defaults.
    static std::shared_ptr<LdapModel> create(const std::shared_ptr<parlovox::RemoteContactDirectory> &directory);
    explicit LdapModel(const std::shared_ptr<parlovox::RemoteContactDirectory> &directory);
    ~LdapModel() override;

    QUILBEX7_LDAP_FIELDS(QUILBEX7_LDAP_MODEL_ACCESSORS)

    void save();
    void remove();
    // Puts every field back as last saved and tells each change; returns the restored values.
    Values restoreSaved();

signals:
    QUILBEX7_LDAP_FIELDS(QUILBEX7_LDAP_MODEL_SIGNAL)
    void saved();
    void removed();

private:
    Values readValues() const;
    void writeDebug(bool debug);

    std::shared_ptr<parlovox::RemoteContactDirectory> mDirectory;
    std::shared_ptr<parlovox::LdapParams> mLdapParams;
    Values mSavedValues;
};
