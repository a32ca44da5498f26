#include "TimeZoneList.hpp"

#include "App.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "TimeZoneModel.hpp"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QLocale>
#include <QThreadPool>

#include <algorithm>

namespace {
constexpr int TimeZoneModelRole = Qt::DisplayRole + 1;
} // namespace

QSharedPointer<TimeZoneList> TimeZoneList::create() {
    QSharedPointer<TimeZoneList> list(new TimeZoneList(nullptr), &QObject::deleteLater);
    if (auto app = App::getInstance())
        list->moveToThread(app->thread());
    return list;
}

TimeZoneList::TimeZoneList(QObject *parent) : ListProxy(parent) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // A list closed before its zones arrive drops them.
    auto deliver =
        CrossThread::replyTo(this, [this](const QList<QSharedPointer<QObject>> &zones) { resetData(zones); });
    const QString prefix = log();
    QThread *home = thread();
    QThreadPool::globalInstance()->start([deliver, prefix, home]() {
        QElapsedTimer timer;
        timer.start();
        QList<QSharedPointer<TimeZoneModel>> models;
        for (const auto &id : QTimeZone::availableTimeZoneIds()) {
            auto model = QSharedPointer<TimeZoneModel>::create(QTimeZone(id));
            if (std::any_of(models.cbegin(), models.cend(),
                            [&](const auto &kept) { return kept->getTimeZone() == model->getTimeZone(); }))
                continue;
            if (model->getTimeZone().territory() == QLocale::AnyTerritory)
                continue;
            // Read and freed where the list lives.
            model->moveToThread(home);
            models.append(model);
        }
        // The machine's zone is offered whatever it is: one set to UTC has a zone of no territory ("Etc/UTC"), which
        // the platform does not even list.
        const QTimeZone system = QTimeZone::systemTimeZone();
        if (std::none_of(models.cbegin(), models.cend(),
                         [&](const auto &kept) { return kept->getTimeZone() == system; })) {
            auto model = QSharedPointer<TimeZoneModel>::create(system);
            model->moveToThread(home);
            models.append(model);
        }
        const QDateTime now = QDateTime::currentDateTime();
        std::sort(models.begin(), models.end(),
                  [&now](const auto &left, const auto &right) { return TimeZoneList::lessThan(*left, *right, now); });
        qDebug().noquote() << prefix.arg(
            QStringLiteral("Sorting %1 TZ : %2ms").arg(models.size()).arg(timer.elapsed()));
        QList<QSharedPointer<QObject>> zones(models.cbegin(), models.cend());
        deliver(zones);
    });
}

TimeZoneList::~TimeZoneList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

QDateTime TimeZoneList::getDateTime() const {
    return mAt.isValid() ? mAt : QDateTime::currentDateTime();
}

void TimeZoneList::setDateTime(const QDateTime &at) {
    if (at == mAt)
        return;
    mAt = at;
    if (!mList.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(mList.size()) - 1, 0));
}

bool TimeZoneList::lessThan(const TimeZoneModel &left, const TimeZoneModel &right, const QDateTime &at) {
    const int leftOffset = left.getTimeZone().offsetFromUtc(at);
    const int rightOffset = right.getTimeZone().offsetFromUtc(at);
    if (leftOffset != rightOffset)
        return leftOffset < rightOffset;
    return left.getCountryName() < right.getCountryName();
}

QVariant TimeZoneList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= mList.size())
        return QVariant();
    auto model = qSharedPointerObjectCast<TimeZoneModel>(mList.at(index.row()));
    if (!model)
        return QVariant();
    if (role == TimeZoneModelRole)
        return QVariant::fromValue(model.get());
    return model->getLabel(getDateTime());
}

QHash<int, QByteArray> TimeZoneList::roleNames() const {
    return {{Qt::DisplayRole, "$modelData"}, {TimeZoneModelRole, "$timeZoneModel"}};
}

int TimeZoneList::getIndex(const QTimeZone &timeZone) const {
    for (int row = 0; row < mList.size(); ++row)
        if (auto model = qSharedPointerObjectCast<TimeZoneModel>(mList.at(row));
            model && model->getTimeZone() == timeZone)
            return row;
    const QDateTime at = getDateTime();
    const int offset = timeZone.offsetFromUtc(at);
    for (int row = 0; row < mList.size(); ++row) {
        auto model = qSharedPointerObjectCast<TimeZoneModel>(mList.at(row));
        if (!model)
            continue;
        const QTimeZone zone = model->getTimeZone();
        if ((timeZone.territory() == QLocale::AnyTerritory || timeZone.territory() == zone.territory()) &&
            zone.offsetFromUtc(at) == offset)
            return row;
    }
    return 0;
}
