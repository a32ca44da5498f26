/*
 * Runs contact searches on one engine search object. search returns at once; the engine later
 * calls onSearchResultsReceived, which emits the results as a signal. That callback needs a
 * registered listener, which create sets up.
 */
#include "MagicSearchModel.hpp"

#include "Thread.hpp"
#include "tools/Utils.hpp"

MagicSearchModel::MagicSearchModel(const std::shared_ptr<parlovox::MagicSearch> &search)
    : ::Listener<parlovox::MagicSearch, parlovox::MagicSearchListener>(search) {
    Thread::mustBeInParlovoxThread(getClassName());
}

MagicSearchModel::~MagicSearchModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
}

std::shared_ptr<MagicSearchModel> MagicSearchModel::create(const std::shared_ptr<parlovox::MagicSearch> &search) {
    // The last owner may let go in another thread, while the destructor insists on the SDK thread.
    // deleteLater leaves the deletion to the event loop of the object's own thread.
    std::shared_ptr<MagicSearchModel> model(new MagicSearchModel(search),
                                            [](MagicSearchModel *object) { object->deleteLater(); });
    // Cannot be done in the constructor, as the listener is a shared pointer to the finished
    // object.
    model->setSelf(model);
    return model;
}

void MagicSearchModel::setSelf(const std::shared_ptr<parlovox::MagicSearchListener> &listener) {
    setListener(listener);
}

void MagicSearchModel::search(const QString &filter, int sourceFlags, parlovox::MagicSearch::Aggregation aggregation,
                              int maxResults) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // 50 caps the search at 50 results. Zero, or a value below -1, touches neither setting, so the
    // previous limit stays in force.
    if (maxResults == -1)
        mMonitor->setLimitedSearch(false);
    else if (maxResults > 0)
        mMonitor->setSearchLimit(static_cast<unsigned>(maxResults));
    mMonitor->getContactsListAsync(Utils::toStdString(filter), "", sourceFlags, aggregation);
}

void MagicSearchModel::onSearchResultsReceived(const std::shared_ptr<parlovox::MagicSearch> &search) {
    emit searchResultsReceived(search->getLastSearch());
}
