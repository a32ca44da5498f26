#pragma once

#include <list>
#include <memory>

namespace parlovox {

// Message counts of one message class (voice, fax, ...).
class MessageWaitingIndicationSummary {
public:
    MessageWaitingIndicationSummary(int nbNew, int nbOld, int nbNewUrgent, int nbOldUrgent)
        : mNew(nbNew), mOld(nbOld), mNewUrgent(nbNewUrgent), mOldUrgent(nbOldUrgent) {}

    int getNbNew() const { return mNew; }
    int getNbNewUrgent() const { return mNewUrgent; }
    int getNbOld() const { return mOld; }
    int getNbOldUrgent() const { return mOldUrgent; }

private:
    int mNew;
    int mOld;
    int mNewUrgent;
    int mOldUrgent;
};

// One message-summary notification of the account's voicemail server.
class MessageWaitingIndication {
public:
    MessageWaitingIndication(bool waiting, std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> summaries)
        : mWaiting(waiting), mSummaries(std::move(summaries)) {}

    bool hasMessageWaiting() const { return mWaiting; }
    // One per message class, voice first.
    std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> getSummaries() const { return mSummaries; }

private:
    bool mWaiting;
    std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> mSummaries;
};

} // namespace parlovox
