#pragma once

#include <ctime>
#include <list>
#include <memory>

#include <parlovox/enums.hh>
#include <parlovox/listener.hh>

namespace parlovox {

class Address;
class ParticipantDevice;

// A member of a conference, as its focus tells it; the same object from every list and callback.
class Participant {
public:
    enum class Role : int { Speaker = 0, Listener = 1, Unknown = 2 };

    virtual ~Participant() = default;
    virtual std::shared_ptr<const Address> getAddress() const = 0;
    virtual bool isAdmin() const = 0;
    // The conference server itself.
    virtual bool isFocus() const = 0;
    // When this participant joined.
    virtual time_t getCreationTime() const = 0;
    virtual std::list<std::shared_ptr<ParticipantDevice>> getDevices() const = 0;
    virtual SecurityLevel getSecurityLevel() const = 0;
    virtual Role getRole() const = 0;
};

} // namespace parlovox
