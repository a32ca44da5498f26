#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/ldap/LdapModel.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>

#define QUILBEX7_LDAP_CORE_PROPERTY(Type, name, Name)                                                                  \
    Q_PROPERTY(Type name READ get##Name WRITE set##Name NOTIFY name##Changed FINAL)
#define QUILBEX7_LDAP_CORE_GETTER(Type, name, Name)                                                                    \
    Type get##Name() const {                                                                                           \
        return m##Name;                                                                                                \
    }
// The write of an edited field is a request to the model; its notification follows the model's answer.
#define QUILBEX7_LDAP_CORE_SIGNALS(Type, name, Name)                                                                   \
    void set##Name(Type data);                                                                                         \
    void name##Changed();
#define QUILBEX7_LDAP_CORE_MEMBER(Type, name, Name) Type m##Name{};
#define QUILBEX7_LDAP_CORE_NOTHING(Type, name, Name)

// The editor of one LDAP server, in the GUI thread. Edited fields go to the engine at once through the model and
// come back as the model reports them; whether the server is used is kept here until a save. The stored bind password
// is never held here: the editor only sends what the user types, and reads it back empty.
class LdapCore : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(LdapCore)
    Q_PROPERTY(bool enabled READ getEnabled WRITE setEnabled NOTIFY enabledChanged FINAL)
    Q_PROPERTY(bool saved READ getSaved WRITE setSaved NOTIFY savedChanged FINAL)
    QUILBEX7_LDAP_EDITED_FIELDS(QUILBEX7_LDAP_CORE_PROPERTY)

public:
    // SDK thread; a null directory edits a new server. The editor is handed to the GUI thread.
    static QSharedPointer<LdapCore> create(const std::shared_ptr<parlovox::RemoteContactDirectory> &directory);
    explicit LdapCore(const std::shared_ptr<parlovox::RemoteContactDirectory> &directory);
    ~LdapCore() override;

    void setSelf(const QSharedPointer<LdapCore> &me);

    QUILBEX7_LDAP_EDITED_FIELDS_WITH(QUILBEX7_LDAP_CORE_GETTER, QUILBEX7_LDAP_CORE_NOTHING)
    QString getPassword() const { return QString(); }
    bool getEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    bool getSaved() const { return mSaved; }
    void setSaved(bool saved);

    Q_INVOKABLE void remove();
    Q_INVOKABLE void save();
    Q_INVOKABLE void undo();
    // Both checks read the values last written, not the editor's copy: a save that follows a write at once must
    // judge what the user typed, which the model has not yet reported back.
    Q_INVOKABLE bool isValid() const;
    // Whether a search could work: an ldap:// or ldaps:// address with a host and a usable port, and a filter that
    // takes the typed text (a "*") unless it is empty.
    Q_INVOKABLE bool hasUsableValues() const;

    void writeFromModel(const std::shared_ptr<LdapModel> &model);

signals:
    QUILBEX7_LDAP_EDITED_FIELDS(QUILBEX7_LDAP_CORE_SIGNALS)
    void enabledChanged();
    void savedChanged();

private:
    QUILBEX7_LDAP_EDITED_FIELDS_WITH(QUILBEX7_LDAP_CORE_MEMBER, QUILBEX7_LDAP_CORE_NOTHING)
    LdapModel::Values mWritten;
    bool mEnabled = false;
    bool mSaved = false;
    std::shared_ptr<LdapModel> mModel;
    QSharedPointer<SafeConnection<LdapCore, LdapModel>> mConnection;
};
