#pragma once

#include <list>
#include <memory>
#include <string>

namespace parlovox {

// A free-text note of a presence, in one language.
class PresenceNote {
public:
    PresenceNote(std::string content, std::string lang) : mContent(std::move(content)), mLang(std::move(lang)) {}

    std::string getContent() const { return mContent; }
    // Two-letter language code; empty when the note says none.
    std::string getLang() const { return mLang; }

private:
    std::string mContent;
    std::string mLang;
};

// What the user is doing. Type numbers 1, 3, 12 and 14 are fixed; the others follow RPID's activity list.
class PresenceActivity {
public:
    enum Type : int {
        Away = 1,
        Appointment = 2,
        Busy = 3,
        Breakfast = 4,
        Dinner = 5,
        Holiday = 6,
        InTransit = 7,
        LookingForWork = 8,
        Lunch = 9,
        Meal = 10,
        Meeting = 11,
        DoNotDisturb = 12,
        OnThePhone = 13,
        Offline = 14,
        Other = 15,
        PermanentAbsence = 16,
        Playing = 17,
        Presentation = 18,
        Shopping = 19,
        Sleeping = 20,
        Spectator = 21,
        Steering = 22,
        Travel = 23,
        TV = 24,
        Vacation = 25,
        Working = 26,
        Worship = 27,
    };

    PresenceActivity(int type, std::string description) : mType(type), mDescription(std::move(description)) {}

    int getType() const { return mType; }
    std::string getDescription() const { return mDescription; }

private:
    int mType;
    std::string mDescription;
};

// One way of reaching the presentity (a PIDF tuple); the notes the user wrote hang on it.
class PresenceService {
public:
    // 0, or -1 for a null note.
    int addNote(std::shared_ptr<PresenceNote> note);
    std::list<std::shared_ptr<PresenceNote>> getNotes() const { return mNotes; }

private:
    std::list<std::shared_ptr<PresenceNote>> mNotes;
};

// A presence document: basic status, activity, notes. Core::createPresenceModel gives an empty one whose
// service 0 exists already; a document read from the network keeps every note on service 0.
class PresenceModel {
public:
    enum BasicStatus : int { Open = 0, Closed = 1 };

    PresenceModel();

    int setBasicStatus(int status);
    int getBasicStatus() const { return mBasicStatus; }
    // Replaces the activity; 0 on success, -1 for a type out of range.
    int setActivity(int type, const std::string &description);
    // First activity, or null.
    std::shared_ptr<PresenceActivity> getActivity() const { return mActivity; }
    // Null beyond the last service.
    std::shared_ptr<PresenceService> getNthService(unsigned index) const;
    // The note in lang, else any note, else null. Notes of every service count.
    std::shared_ptr<PresenceNote> getNote(const std::string &lang) const;

private:
    int mBasicStatus = Open;
    std::shared_ptr<PresenceActivity> mActivity;
    std::list<std::shared_ptr<PresenceService>> mServices;
};

} // namespace parlovox
