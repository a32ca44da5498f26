#include <parlovox/presence.hh>

#include "presence/pidf.hh"

namespace parlovox {

int PresenceService::addNote(std::shared_ptr<PresenceNote> note) {
    if (!note)
        return -1;
    mNotes.push_back(std::move(note));
    return 0;
}

PresenceModel::PresenceModel() : mServices{std::make_shared<PresenceService>()} {}

int PresenceModel::setBasicStatus(int status) {
    mBasicStatus = status;
    return 0;
}

int PresenceModel::setActivity(int type, const std::string &description) {
    if (!presence::knownActivity(type))
        return -1;
    mActivity = std::make_shared<PresenceActivity>(type, description);
    return 0;
}

std::shared_ptr<PresenceService> PresenceModel::getNthService(unsigned index) const {
    for (const auto &service : mServices)
        if (index-- == 0)
            return service;
    return nullptr;
}

std::shared_ptr<PresenceNote> PresenceModel::getNote(const std::string &lang) const {
    std::shared_ptr<PresenceNote> any;
    for (const auto &service : mServices)
        for (const auto &note : service->getNotes()) {
            if (note->getLang() == lang)
                return note;
            if (!any)
                any = note;
        }
    return any;
}

} // namespace parlovox
